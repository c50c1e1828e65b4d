#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/window/ui_layout.h"

struct ImDrawList;
struct ImFont;

namespace app::window {

// How ads reach the screen. The ads layer's stand-in for the mediation SDK
// says what it shows through an AdOverlaySource, plugged into the window by
// the program (GameWindow::setAdOverlay); the window draws it over the game
// and hands back the player's click on the close control. Game code never
// draws: it only describes.

enum class BannerPosition {
    TopLeft,
    TopCenter,
    TopRight,
    CenterLeft,
    Centered,
    CenterRight,
    BottomLeft,
    BottomCenter,
    BottomRight
};

// A full-screen ad: interstitial, rewarded or app-open.
struct FullScreenAd {
    std::string kind;       // "Interstitial", "Rewarded", "App open" …
    std::string adUnit;     // the unit id it was loaded for
    float secondsLeft = 0;  // the countdown; the close control shows once it reaches 0
    bool closable = false;
};

// A banner or medium rectangle, sized on the 1920 x 1080 reference canvas.
struct BannerAd {
    BannerPosition position = BannerPosition::BottomCenter;
    float width = 728;
    float height = 90;
    std::string label;
};

class AdOverlaySource {
  public:
    virtual ~AdOverlaySource() = default;
    virtual std::optional<FullScreenAd> fullScreenAd() const = 0;
    virtual std::vector<BannerAd> banners() const = 0;
    // The player clicked the close control of the full-screen ad.
    virtual void closePressed() = 0;
};

// Where a banner of that size sits in the window, against its edges.
ScreenRect bannerRect(const BannerAd& banner, const Canvas& canvas);
// The close control of a full-screen ad: the window's top-right corner.
ScreenRect closeControlRect(const Canvas& canvas);

// Draws a source's ads over everything else and routes clicks to them. While
// a full-screen ad shows, it takes every click: the game underneath gets none.
class AdOverlay {
  public:
    void draw(ImDrawList& list, ImFont* font, const AdOverlaySource& source, const Canvas& canvas);
    // True when the ads took the click.
    bool click(AdOverlaySource& source, const Canvas& canvas, float x, float y);
    bool coversScreen(const AdOverlaySource& source) const { return source.fullScreenAd().has_value(); }
};

}  // namespace app::window
