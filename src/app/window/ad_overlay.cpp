/*
 * Places, draws and hit-tests the ads that an AdOverlaySource describes. The drawing and the click
 * handling ask the same two rectangle functions, so what is drawn and what reacts cannot drift
 * apart. Nothing is kept between calls: the source is asked afresh each time, and closing an ad
 * only tells the source, which decides what shows next.
 */
#include "app/window/ad_overlay.h"

#include <imgui.h>

#include <cmath>

namespace app::window {

// Sizes scale with the canvas. A default 728 x 90 banner at the bottom centre of a 1920 x 1080
// canvas at scale 1 lands at x 596, y 990.
ScreenRect bannerRect(const BannerAd& banner, const Canvas& canvas) {
    float w = banner.width * canvas.scale, h = banner.height * canvas.scale;
    // Relies on BannerPosition listing its values row by row, three to a row: BottomCenter is 7,
    // so column 1 and row 2. Reordering the enum would move the banners.
    int index = static_cast<int>(banner.position);
    int column = index % 3, row = index / 3;  // left, centre, right; top, centre, bottom
    float x = column == 0 ? 0 : column == 1 ? (canvas.width - w) / 2 : canvas.width - w;
    float y = row == 0 ? 0 : row == 1 ? (canvas.height - h) / 2 : canvas.height - h;
    return {x, y, w, h};
}

// A square of 96 reference units, 24 in from the top and right edges: at scale 1 on a canvas 1920
// wide it starts at x 1800, y 24.
ScreenRect closeControlRect(const Canvas& canvas) {
    float side = 96 * canvas.scale, margin = 24 * canvas.scale;
    return {canvas.width - side - margin, margin, side, side};
}

void AdOverlay::draw(ImDrawList& list, ImFont* font, const AdOverlaySource& source, const Canvas& canvas) {
    ImFont* f = font ? font : ImGui::GetFont();
    // Centres on the rectangle's middle, so a rectangle of height 0 serves as a plain line at a
    // given height, as the full-screen texts below use it.
    auto centredText = [&](const ScreenRect& r, float size, ImU32 colour, const std::string& text) {
        ImVec2 extent = f->CalcTextSizeA(size, FLT_MAX, 0, text.c_str());
        list.AddText(f, size, {r.centreX() - extent.x / 2, r.centreY() - extent.y / 2}, colour, text.c_str());
    };
    for (const BannerAd& b : source.banners()) {
        ScreenRect r = bannerRect(b, canvas);
        list.AddRectFilled({r.x, r.y}, {r.x + r.width, r.y + r.height}, IM_COL32(250, 250, 250, 240));
        list.AddRect({r.x, r.y}, {r.x + r.width, r.y + r.height}, IM_COL32(40, 40, 40, 255), 0, 0, 2);
        centredText(r, std::max(10.0f, r.height * 0.4f), IM_COL32(40, 40, 40, 255),
                    b.label.empty() ? std::string("Ad") : b.label);
    }
    // Taken after the banners, so that the opaque background covers them as well.
    auto ad = source.fullScreenAd();
    if (!ad) return;
    // Opaque, as a full-screen ad is: the window then draws nothing of the game under it.
    list.AddRectFilled({0, 0}, {canvas.width, canvas.height}, IM_COL32(18, 20, 28, 255));
    centredText({0, canvas.height * 0.35f, canvas.width, 0}, 72 * canvas.scale, IM_COL32(255, 255, 255, 255),
                ad->kind.empty() ? std::string("Ad") : ad->kind);
    if (!ad->adUnit.empty())
        centredText({0, canvas.height * 0.47f, canvas.width, 0}, 32 * canvas.scale,
                    IM_COL32(170, 175, 190, 255), ad->adUnit);
    ScreenRect close = closeControlRect(canvas);
    // An ad can be closable while its countdown still runs; the time left is then written in the
    // middle, since the cross takes the corner.
    if (ad->closable && ad->secondsLeft > 0) {
        // Rounded up, so 4.2 seconds shows as 5 and the count does not reach 0 while time is left.
        int seconds = static_cast<int>(std::ceil(ad->secondsLeft));
        std::string words = ad->kind == "Rewarded" ? "Reward in " + std::to_string(seconds) + " s"
                                                   : std::to_string(seconds) + " s";
        centredText({0, canvas.height * 0.56f, canvas.width, 0}, 32 * canvas.scale,
                    IM_COL32(170, 175, 190, 255), words + "   (Esc closes)");
    }
    if (ad->closable) {
        list.AddCircleFilled({close.centreX(), close.centreY()}, close.width / 2,
                             IM_COL32(255, 255, 255, 230));
        float k = close.width * 0.22f;
        ImU32 dark = IM_COL32(20, 20, 20, 255);
        list.AddLine({close.centreX() - k, close.centreY() - k}, {close.centreX() + k, close.centreY() + k},
                     dark, close.width * 0.08f);
        list.AddLine({close.centreX() - k, close.centreY() + k}, {close.centreX() + k, close.centreY() - k},
                     dark, close.width * 0.08f);
    } else {
        // The corner shows a ring with the count until the ad may be closed. A countdown that has
        // run below zero shows as 0.
        int seconds = static_cast<int>(std::ceil(std::max(0.0f, ad->secondsLeft)));
        list.AddCircle({close.centreX(), close.centreY()}, close.width / 2, IM_COL32(255, 255, 255, 200), 0,
                       3 * canvas.scale);
        centredText(close, close.height * 0.5f, IM_COL32(255, 255, 255, 255), std::to_string(seconds));
    }
}

// A full-screen ad swallows the click wherever it lands, but reports a close only when it is
// closable and the corner control was hit. A banner just absorbs clicks on its own area, so they
// do not reach the game beneath.
bool AdOverlay::click(AdOverlaySource& source, const Canvas& canvas, float x, float y) {
    auto ad = source.fullScreenAd();
    if (ad) {
        if (ad->closable && closeControlRect(canvas).contains(x, y)) source.closePressed();
        return true;
    }
    for (const BannerAd& b : source.banners())
        if (bannerRect(b, canvas).contains(x, y)) return true;
    return false;
}

}  // namespace app::window
