#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/options.h"
#include "app/window/ad_overlay.h"
#include "app/window/desktop_events.h"
#include "app/window/driving_hud.h"
#include "app/window/driving_telemetry.h"
#include "app/window/frame_stats.h"
#include "app/window/gl_window.h"
#include "app/window/input_feed.h"
#include "app/window/scene_renderer.h"
#include "app/window/scene_target.h"
#include "app/window/sky.h"
#include "app/window/sound_output.h"
#include "app/window/ui_pointer.h"
#include "app/window/ui_renderer.h"
#include "app/window/window_capture.h"
#include "app/window/window_settings.h"
#include "engine/ticks.h"

struct ImFont;

namespace app {
class GameSession;
}

namespace app::window {

class ImGuiSession;

// The game on the desktop: the window, its drawing, interface, input and
// sound around the session's engine. Each frame reads the desktop's events,
// steps the engine by the real frame time, draws the active camera's view,
// the sky and the widgets, and shows it.
class GameWindow {
  public:
    // Empty, with the reason in `whyNot`, where no window can be opened.
    static std::unique_ptr<GameWindow> open(GameSession& session, const Options& options,
                                            std::string& whyNot);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // The player's loop: until the game quits, the window closes, or --seconds
    // of game time have passed. Returns the exit code.
    int run();
    // One frame of `realDelta` of real time: events, engine step, drawing.
    void frame(engine::Ticks realDelta);
    void frame(double realDeltaSeconds) { frame(engine::ticksFromSeconds(realDeltaSeconds)); }
    // Draws the current state afresh and saves it as a PNG.
    bool screenshot(const std::filesystem::path& file);
    // True while a --screenshot FILE --at SECONDS is still to be taken.
    bool screenshotPending() const { return options_.screenshotFile && !screenshotDone_; }
    void setAdOverlay(std::shared_ptr<AdOverlaySource> source) { ads_ = std::move(source); }

  private:
    GameWindow(GameSession& session, const Options& options);
    bool start(std::string& whyNot);
    void pumpEvents();
    void handle(const SDL_Event& e);
    void pointer(const SDL_Event& e);
    bool keyForWindow(const SDL_Event& e);
    // A game key went down: it presses the on-screen button it is bound to, or closes a full-screen ad.
    void keyPressed(const std::string& gameKey);
    // Presses a reachable button by key, as a click would; false when none takes the key.
    bool pressByKey(const std::string& gameKey);
    void focusLost();
    void draw();
    void drawStats();
    void present();
    // F12: the drawn frame as a PNG in the data folder's "screenshots", named by the time.
    void savePlayerScreenshot();
    void rememberPrefs();
    // The quality list's entry for the game's level and this renderer, with the player's settings over it.
    QualityProfile quality() const;
    Canvas canvas() const;

    GameSession& session_;
    Options options_;
    FrontEndSettings settings_;
    WindowPrefs prefs_;
    std::unique_ptr<GlWindow> window_;
    std::unique_ptr<ImGuiSession> imgui_;
    ImFont* font_ = nullptr;
    SceneRenderer scene_;
    SceneTarget sceneTarget_;  // the scene and sky at the quality's share of the window's pixels
    SkyRenderer sky_;
    std::unique_ptr<UiRenderer> ui_;
    UiPointer pointer_;
    InputFeed input_;
    std::unique_ptr<SoundOutput> sound_;
    std::unique_ptr<SoundOutput::Opening> soundOpening_;
    std::unique_ptr<DesktopEvents> desktop_;
    // The game's photos read the window (installed after the capture it names, so it goes first).
    std::unique_ptr<WindowCapture> capture_;
    platform::ScreenCapture::Installation captureInstalled_;
    FrameStats stats_;
    DrivingHud hud_;
    AdOverlay adOverlay_;
    std::shared_ptr<AdOverlaySource> ads_;
    struct ControllerCloser {
        void operator()(SDL_GameController* c) const { SDL_GameControllerClose(c); }
    };
    std::map<SDL_JoystickID, std::unique_ptr<SDL_GameController, ControllerCloser>> pads_;
    bool padsStarted_ = false;
    bool showStats_ = false;
    bool softwareRenderer_ = false;  // drawn on the processor: a cheaper entry of the quality list
    struct FileCloser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, FileCloser> frameTimes_;  // --frame-times
    std::unique_ptr<DrivingTelemetry> telemetry_;        // --telemetry
    std::chrono::steady_clock::time_point lastPresent_;
    double lastCpu_ = 0;
    bool firstFrameDrawn_ = false;
    bool screenshotDone_ = false;
    bool screenshotKeyPressed_ = false;  // F12: saved after the frame is drawn
    bool screenKeptAwake_ = false;
    int pixelWidth_ = 1, pixelHeight_ = 1;
};

}  // namespace app::window
