/*
 * Runs the game in a desktop window. open builds the window, and start sets up settings, input,
 * OpenGL, the interface and the optional log files in an order where later parts rely on earlier
 * ones. run then repeats frame, which handles events, steps the engine, draws into the back
 * buffer, takes pending screenshots and presents. draw stops short of showing the picture, so
 * screenshots and the game's own captures can use it too. Input passes through handle, which
 * shares it out between window keys, the pointer, controllers and the game, with a full-screen ad
 * taking precedence over the widgets.
 */
#include "app/window/game_window.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>

#include "app/session.h"
#include "app/window/gl.h"
#include "app/window/quiet_alsa.h"
#include "app/window/screenshot.h"
#include "app/window/voice_clips.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/real_frames.h"
#include "engine/saved_store.h"
#include "engine/scene_manager.h"
#include "engine/widgets.h"
#include "menus/key_list.h"

namespace app::window {

namespace {

using Clock = std::chrono::steady_clock;
// As near to the start of the process as the program can see: static start-up.
const Clock::time_point kProcessStart = Clock::now();

// Processor time of every thread of the process (the game's and the rasteriser's).
double processCpuMilliseconds() {
    // User and system time are added, each turned from seconds and microseconds into milliseconds:
    // 1 s and 250000 µs make 1250 ms.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

double secondsSince(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

// Tried in this order by start, which stops at the first one that loads.
const char* const kFontFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

}  // namespace

// Dear ImGui's context with its SDL2 and OpenGL 3 backends, for as long as the window lives.
class ImGuiSession {
  public:
    // The context has to exist before GetIO and the two backends use it. Each backend's result is
    // kept, so that the destructor shuts down just what was started.
    ImGuiSession(SDL_Window* window, SDL_GLContext context) {
        IMGUI_CHECKVERSION();
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;  // the layout is the game's, not ImGui's
        io.LogFilename = nullptr;
        sdl_ = ImGui_ImplSDL2_InitForOpenGL(window, context);
        gl_ = ImGui_ImplOpenGL3_Init("#version 330");
    }
    // The backends keep their data in the ImGui context, so they go first and the context last.
    ~ImGuiSession() {
        if (gl_) ImGui_ImplOpenGL3_Shutdown();
        if (sdl_) ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }
    ImGuiSession(const ImGuiSession&) = delete;
    ImGuiSession& operator=(const ImGuiSession&) = delete;
    bool ready() const { return sdl_ && gl_; }

  private:
    bool sdl_ = false;
    bool gl_ = false;
};

GameWindow::GameWindow(GameSession& session, const Options& options) : session_(session), options_(options) {}

// The order matters: controllers are closed before their subsystem quits, and ImGui goes before
// the window and OpenGL context its backends were started with. This also runs after a start that
// gave up halfway, when some of these pointers are still null and resetting them does nothing.
GameWindow::~GameWindow() {
    soundOpening_.reset();
    sound_.reset();
    pads_.clear();
    if (padsStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    ui_.reset();
    imgui_.reset();
    window_.reset();
    // The window is the program's one user of SDL: let SDL close what it opened beside the
    // subsystems (its desktop bus connection among them).
    SDL_Quit();
}

std::unique_ptr<GameWindow> GameWindow::open(GameSession& session, const Options& options,
                                             std::string& whyNot) {
    // On failure the half-started window is destroyed here by its owner, while whyNot keeps the
    // reason start gave.
    std::unique_ptr<GameWindow> w(new GameWindow(session, options));
    if (!w->start(whyNot)) return nullptr;
    return w;
}

bool GameWindow::start(std::string& whyNot) {
    // Null stands for no settings file named on the command line.
    const std::filesystem::path* cliSettings = options_.settingsFile ? &*options_.settingsFile : nullptr;
    settings_ = readFrontEndSettings(settingsFiles(assetFolder(), cliSettings));
    // prefs_ is the working copy, changed by the command line below and by the player later.
    // settings_.window stays as it was read, for rememberPrefs to compare with.
    prefs_ = settings_.window;
    if (options_.windowSize) std::tie(prefs_.width, prefs_.height) = *options_.windowSize;
    if (options_.fullscreen) prefs_.fullscreen = *options_.fullscreen;
    if (options_.vsync) prefs_.vsync = *options_.vsync;
    input_ = InputFeed(settings_.input);
    // Set after input_ has been replaced by the feed built from the settings. The handler holds
    // this, which is sound because a GameWindow cannot be copied and stays at one address.
    input_.onKeyPressed([this](const std::string& key) { keyPressed(key); });
    menus::setKeyList(input_.bindings().describeKeys());

    quietAlsa();
    // The screen sleeps as the game's render settings say, not as SDL would have it.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    window_ =
        GlWindow::open({prefs_.width, prefs_.height, prefs_.fullscreen, prefs_.vsync, "Coachline"}, whyNot);
    if (!window_) return false;
    // ImGui's backends, and the shaders after them, need the OpenGL context that the window has
    // just made, so none of this can move above the open.
    imgui_ = std::make_unique<ImGuiSession>(window_->sdl(), window_->context());
    if (!imgui_->ready()) {
        whyNot = "the interface cannot start on this OpenGL";
        return false;
    }
    if (!scene_.init() || !sky_.init() || !sceneTarget_.init()) {
        whyNot = "the drawing shaders do not build on this OpenGL";
        return false;
    }
    // ImGui keeps the pointer to the glyph ranges and reads them when it builds the font atlas,
    // which may be after this function returns, so the array is static. The ranges are pairs of
    // first and last character, ended by 0.
    ImGuiIO& io = ImGui::GetIO();
    // Beyond Latin-1: the punctuation (… –) and the arrows (← ↑ → ↓) of the key list and the game's texts.
    static const ImWchar kGlyphs[] = {0x0020, 0x00FF, 0x2010, 0x2027, 0x2190, 0x2195, 0};
    for (const char* file : kFontFiles) {
        // Opened once just to see whether the file is there, since ImGui treats a missing font
        // file as a programming error and asserts.
        if (FILE* f = std::fopen(file, "rb")) {
            std::fclose(f);
            font_ = io.Fonts->AddFontFromFileTTF(file, 48.0f, nullptr, kGlyphs);
            if (font_) break;
        }
    }
    if (!font_) engine::Log::warning("Window: no DejaVu font found; texts use the interface's built-in font");
    ui_ = std::make_unique<UiRenderer>(font_);

    engine::Engine& e = session_.engine();
    desktop_ = std::make_unique<DesktopEvents>(e);
    // The capture gets two callbacks: one refreshes the pixel size and reports it, the other draws
    // the current state. Neither presents, so taking a game photo does not by itself swap the
    // window's buffers.
    capture_ = std::make_unique<WindowCapture>(
        [this](int& w, int& h) {
            window_->drawableSize(pixelWidth_, pixelHeight_);
            w = pixelWidth_;
            h = pixelHeight_;
        },
        [this] { draw(); });
    captureInstalled_ = platform::ScreenCapture::Installation(*capture_);
    // A failure here does not stop the start. The flag is kept so that the destructor quits this
    // subsystem only if it was started.
    padsStarted_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;

    if (options_.telemetryFile) telemetry_ = DrivingTelemetry::open(*options_.telemetryFile);
    if (options_.frameTimesFile) {
        frameTimes_.reset(std::fopen(options_.frameTimesFile->c_str(), "w"));
        if (!frameTimes_)
            engine::Log::warning("Window: the frame times cannot be written to \"" +
                                 options_.frameTimesFile->string() + "\"");
        // Starting points for the first row of the file, which present writes as differences from
        // these two values.
        lastPresent_ = Clock::now();
        lastCpu_ = processCpuMilliseconds();
    }

    window_->drawableSize(pixelWidth_, pixelHeight_);
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    softwareRenderer_ = isSoftwareRenderer(renderer);
    engine::Log::info("Window: " + std::to_string(pixelWidth_) + "x" + std::to_string(pixelHeight_) +
                      (window_->fullscreen() ? " full screen" : "") + ", OpenGL " +
                      (version ? version : "?") + " on " + (renderer ? renderer : "?"));
    return true;
}

// The interface is laid out in window units, which are also the units of SDL's mouse positions. On
// a high-density display these can be fewer than the drawable's pixels, which the scene is sized
// by.
Canvas GameWindow::canvas() const {
    int w = 1, h = 1;
    window_->windowSize(w, h);
    return Canvas::forWindow(w, h);
}

int GameWindow::run() {
    engine::Engine& e = session_.engine();
    const int refresh = window_->refreshRate();
    // Without a limit the end is the largest tick value, so one comparison in the loop serves both
    // cases. The limit is measured on the engine's clock, not on real time.
    const engine::Ticks end =
        options_.seconds ? engine::ticksFromSeconds(*options_.seconds) : engine::Ticks::max();
    engine::RealFrames frames(Clock::now());
    while (!e.quitRequested()) {
        if (e.clock().timeTicks() >= end) break;
        if (desktop_->isMinimised()) {
            // Nothing to draw: wait for the desktop to bring the window back.
            SDL_WaitEventTimeout(nullptr, 100);
            // The wait was given nowhere to put an event, so the one that ended it is still queued
            // and gets handled here.
            pumpEvents();
            // Moves the frame timing up to now, so that the time spent minimised does not reach
            // the engine as one huge step.
            frames.skipTo(Clock::now());
            continue;
        }
        auto start = Clock::now();
        frame(frames.next(start));
        // Zero means no pacing. Otherwise the loop sleeps until 98% of the frame time has passed
        // since start: at 60 Hz that is about 16.3 of 16.7 ms, leaving a little room for a late
        // wake-up. If the swap has already waited for the display, that moment is past and the
        // sleep returns at once.
        double target = 0;
        if (window_->vsync())
            target = 1.0 / refresh;  // where the driver does not wait for the display, the loop does
        else if (e.render().targetFrameRate > 0)
            target = 1.0 / e.render().targetFrameRate;
        if (target > 0)
            std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(
                                                      std::chrono::duration<double>(target * 0.98)));
    }
    // Reached both when the game quits and when the time limit ends the loop, so saved data and
    // window settings are written in either case.
    e.store().flush();
    rememberPrefs();
    return 0;
}

void GameWindow::frame(engine::Ticks realDelta) {
    engine::Engine& e = session_.engine();
    // Events come before the step, so that this step already sees the new input. One of them may
    // ask to quit, and then nothing more is stepped or drawn.
    pumpEvents();
    if (e.quitRequested()) return;
    e.step(realDelta);
    if (sound_) {
        sound_->update();
        sound_->setBus(playerBusSound(hud_.levelOn()));
    }
    bool neverSleep = e.render().sleepTimeout == engine::RenderSettings::kNeverSleep;
    // SDL is called just when the wish changes, with screenKeptAwake_ remembering the last one
    // applied.
    if (neverSleep != screenKeptAwake_) {
        screenKeptAwake_ = neverSleep;
        neverSleep ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
    }
    // Fed with real time, so the figures do not depend on how the game's clock runs.
    stats_.frame(engine::toSeconds(realDelta));
    draw();
    if (telemetry_) telemetry_->frame(e.clock().time(), canvas());
    // Read between draw and present, because the contents of the back buffer are undefined once it
    // has been swapped.
    if (screenshotKeyPressed_) {
        screenshotKeyPressed_ = false;
        savePlayerScreenshot();
    }
    if (options_.screenshotFile && !screenshotDone_ &&
        e.clock().timeTicks() >= engine::ticksFromSeconds(options_.screenshotAt)) {
        // Marked done before the save, so that a failed write is not tried again in the frames
        // that follow.
        screenshotDone_ = true;
        savePng(readFramebuffer(pixelWidth_, pixelHeight_), *options_.screenshotFile);
    }
    present();
    // A traced run's transcript is watched as it grows (by the window tests, or a developer's tail -f).
    if (options_.trace) std::fflush(stdout);
}

bool GameWindow::screenshot(const std::filesystem::path& file) {
    // Drawn again because the back buffer cannot be relied on after the last swap. The fresh
    // picture is then presented as well.
    draw();
    bool ok = savePng(readFramebuffer(pixelWidth_, pixelHeight_), file);
    present();
    return ok;
}

void GameWindow::savePlayerScreenshot() {
    // Named by the local time to the millisecond, so that shots taken in a row each keep their own file.
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    // The remainder gives the part of the second that the stamp leaves out. It is padded to three
    // digits, so 7 ms becomes 007 and the names sort in order of time.
    auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    char name[64];
    std::snprintf(name, sizeof name, "coachline-%s-%03d.png", stamp, static_cast<int>(millis));
    std::filesystem::path folder = dataFolder(options_) / "screenshots";
    std::error_code ec;
    // With an error code this reports failure instead of throwing, and a folder that already
    // exists is no error. A set code skips the save and leads to the warning.
    std::filesystem::create_directories(folder, ec);
    std::filesystem::path file = folder / name;
    if (!ec && savePng(readFramebuffer(pixelWidth_, pixelHeight_), file))
        engine::Log::info("Window: screenshot saved to \"" + file.string() + "\"");
    else
        engine::Log::warning("Window: the screenshot cannot be saved in \"" + folder.string() + "\"");
}

void GameWindow::present() {
    window_->swap();
    if (frameTimes_) {
        Clock::time_point now = Clock::now();
        double cpu = processCpuMilliseconds();
        // One row for each present: milliseconds of real time since the last one, then
        // milliseconds of processor time. The second can be larger than the first, since it adds
        // up threads that run side by side.
        std::fprintf(frameTimes_.get(), "%.3f %.3f\n",
                     std::chrono::duration<double, std::milli>(now - lastPresent_).count(), cpu - lastCpu_);
        lastPresent_ = now;
        lastCpu_ = cpu;
    }
    if (!firstFrameDrawn_) {
        firstFrameDrawn_ = true;
        engine::Log::info("Window: first frame drawn " +
                          std::to_string(static_cast<int>(secondsSince(kProcessStart) * 1000)) +
                          " ms after start");
        // Finding an audio device can take a while (ALSA probes every card): after the
        // first frame, and beside the game rather than in its way.
        soundOpening_ = SoundOutput::openInBackground(session_.engine().audio(), voiceFolders());
    }
    std::string noSound;
    // A true result means the attempt is over, for better or worse. Dropping the opening ends the
    // polling, so the warning for a missing device comes once, and a null sound_ is then how the
    // rest of the class knows the game is silent.
    if (soundOpening_ && soundOpening_->poll(sound_, noSound)) {
        soundOpening_.reset();
        if (!sound_)
            engine::Log::warning("Sound: no audio device can be opened (" + noSound +
                                 "); the game runs silent");
    }
}

// Draws the scene, then the interface over it, into the back buffer and leaves showing it to the
// caller. The size is read afresh, so a resized window is right from the next draw.
void GameWindow::draw() {
    engine::Engine& e = session_.engine();
    window_->drawableSize(pixelWidth_, pixelHeight_);
    glViewport(0, 0, pixelWidth_, pixelHeight_);
    // Clearing the depth buffer obeys the depth mask, so a mask left off by earlier drawing would
    // keep old depths in place.
    glDepthMask(GL_TRUE);
    engine::RenderSettings& render = e.render();
    QualityProfile quality = this->quality();
    // Under a full-screen ad the game goes on, unseen: neither its scene nor its widgets are drawn.
    const bool adCovers = ads_ && adOverlay_.coversScreen(*ads_);
    engine::Ref<engine::Camera> camera = adCovers ? engine::Ref<engine::Camera>{} : engine::Camera::main();
    if (camera) {
        SceneView view = cameraView(*camera, pixelWidth_, pixelHeight_, quality);
        if (render.skybox) {
            // A local copy, so a flash brightens this draw alone. With a flash an exposure of 1.0
            // becomes 2.5, while 0.5 would give 1.25 and is lifted to 1.8.
            SkyLook look = skyLook(*render.skybox);
            // A lightning flash whitens the clouds behind it.
            if (render.lightningFlash) look.exposure = std::max(look.exposure * 2.5f, 1.8f);
            TargetSize target = scaledTargetSize(pixelWidth_, pixelHeight_, quality.renderScale);
            sky_.prepare(view, look, static_cast<float>(e.clock().time()), target.width, target.height);
        }
        // The clear, the scene and the sky stand between begin and finish, so they go to the
        // scaled target. The interface comes after finish and keeps the window's full resolution.
        sceneTarget_.begin(pixelWidth_, pixelHeight_, quality.renderScale, quality.antiAliasing);
        const engine::Color& bg = camera->backgroundColor;
        glClearColor(bg.r, bg.g, bg.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        scene_.draw(view, sceneLighting(render), quality);
        sky_.draw();
        sceneTarget_.finish(pixelWidth_, pixelHeight_);
    } else {
        // No camera draws, or a full-screen ad hides it: the screen stays black behind what is drawn over it.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glDisable(GL_DEPTH_TEST);

    // Both backends start their frame before ImGui itself does, as ImGui requires. Nothing may be
    // added to the draw lists before NewFrame or after Render.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    Canvas c = canvas();
    if (!adCovers) {
        // Under the widgets, so that a level's panels cover it as they cover the driving screen.
        std::vector<UiElement> widgets = layoutWidgets(c);
        HudState hud = hud_.read(e.clock().time());
        // The map is placed once the widgets are laid out, because their positions are part of its
        // input.
        hud_.placeMap(hud, widgets, c, e.clock().time());
        hud_.draw(*ImGui::GetBackgroundDrawList(), font_, hud, c);
        ui_->draw(*ImGui::GetBackgroundDrawList(), widgets, c, pointer_, e.clock().realtimeSinceStartup(),
                  &input_.bindings());
    }
    // The foreground list lies above the widgets and the statistics. An ad that does not cover the
    // screen is drawn here too, over the running game.
    if (ads_) adOverlay_.draw(*ImGui::GetForegroundDrawList(), font_, *ads_, c);
    if (showStats_) drawStats();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

// Starts from the entry for the game's level and lays the player's choices over it. An unset
// choice leaves the entry alone. With smoothing set to true, an entry with None gets EdgeFilter,
// while one that already smooths keeps its own method.
QualityProfile GameWindow::quality() const {
    QualityProfile q = qualityProfile(session_.engine().render().qualityLevel, softwareRenderer_);
    if (prefs_.renderScale) q.renderScale = clampRenderScale(*prefs_.renderScale);
    // Smoothing asked for on an entry without it takes the filter, which every renderer can afford.
    if (prefs_.antiAliasing && !*prefs_.antiAliasing) q.antiAliasing = AntiAliasing::None;
    if (prefs_.antiAliasing && *prefs_.antiAliasing && q.antiAliasing == AntiAliasing::None)
        q.antiAliasing = AntiAliasing::EdgeFilter;
    return q;
}

void GameWindow::drawStats() {
    ImGui::SetNextWindowPos({10, 10});
    ImGui::SetNextWindowBgAlpha(0.6f);
    // Without inputs, focus or navigation the panel leaves the mouse and keyboard to the game
    // underneath.
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                             ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoSavedSettings |
                             ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;
    if (ImGui::Begin("##frame stats", nullptr, flags)) {
        engine::Engine& e = session_.engine();
        ImGui::Text("%.0f fps   %.2f ms a frame (slowest %.1f ms)", stats_.framesPerSecond(),
                    stats_.frameMilliseconds(), stats_.worstMilliseconds());
        ImGui::Text("%dx%d (scene %dx%d%s)   quality %d   %d shapes drawn", pixelWidth_, pixelHeight_,
                    sceneTarget_.size().width, sceneTarget_.size().height,
                    sceneTarget_.samples() > 1                     ? ", 4 samples"
                    : quality().antiAliasing != AntiAliasing::None ? ", edge filter"
                                                                   : "",
                    e.render().qualityLevel, scene_.drawnLastFrame());
        ImGui::Text("scene \"%s\"   %d sounds", e.scenes().active().name().c_str(),
                    sound_ ? sound_->voiceCount() : 0);
    }
    // ImGui wants End after Begin even when Begin returns false, so it stands outside the if.
    ImGui::End();
}

void GameWindow::pumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
}

// Returns true when the event is used up and must not reach the game. The function keys act here
// but are not used up: unless a field is being typed in, they go on to input_ as well.
bool GameWindow::keyForWindow(const SDL_Event& e) {
    if (e.type == SDL_TEXTINPUT) {
        if (!pointer_.typing()) return false;
        pointer_.typeText(e.text.text);
        return true;
    }
    if (e.type != SDL_KEYDOWN && e.type != SDL_KEYUP) return false;
    bool down = e.type == SDL_KEYDOWN;
    SDL_Keycode key = e.key.keysym.sym;
    // Repeats are left out for the function keys, or holding F11 would flip the window back and
    // forth.
    if (down && !e.key.repeat && key == SDLK_F11) {
        window_->setFullscreen(!window_->fullscreen());
        prefs_.fullscreen = window_->fullscreen();
    }
    if (down && !e.key.repeat && key == SDLK_F3) showStats_ = !showStats_;
    if (down && !e.key.repeat && key == SDLK_F12) screenshotKeyPressed_ = true;
    if (!pointer_.typing()) return false;
    // While a field takes the typing, the game hears none of it.
    if (down && key == SDLK_BACKSPACE) pointer_.backspace();
    // Ending the edit still returns true below, so the Escape or Enter that closes a field does
    // not also act in the game.
    if (down && (key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_ESCAPE)) pointer_.endEdit();
    return true;
}

void GameWindow::pointer(const SDL_Event& e) {
    engine::Engine& eng = session_.engine();
    Canvas c = canvas();
    int windowHeight = static_cast<int>(c.height);
    bool down = e.type == SDL_MOUSEBUTTONDOWN, up = e.type == SDL_MOUSEBUTTONUP;
    bool left = (down || up) && e.button.button == SDL_BUTTON_LEFT;
    // Just the release of the left button counts as a click on the ad. Moves, presses and other
    // buttons are dropped.
    if (ads_ && adOverlay_.coversScreen(*ads_)) {
        // A full-screen ad takes the pointer: the game underneath hears nothing.
        if (up && left)
            adOverlay_.click(*ads_, c, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        return;
    }
    // Tells input_ whether a widget or an ad took the event. The event is passed on either way,
    // and input_ decides what to do with it.
    bool onInterface = false;
    if (e.type == SDL_MOUSEMOTION) {
        onInterface = pointer_.pointerMove(layoutWidgets(c), static_cast<float>(e.motion.x),
                                           static_cast<float>(e.motion.y));
    } else if (left) {
        float x = static_cast<float>(e.button.x), y = static_cast<float>(e.button.y);
        if (down) {
            // The widgets are laid out anew for this event, since an earlier one in the same queue
            // may have changed them. A smaller ad gets the press only if no widget took it.
            onInterface = pointer_.pointerDown(layoutWidgets(c), x, y);
            if (!onInterface && ads_) onInterface = adOverlay_.click(*ads_, c, x, y);
        } else {
            onInterface = pointer_.pointerUp(layoutWidgets(c), x, y);
        }
    }
    input_.handle(e, eng.input(), windowHeight, onInterface);
}

void GameWindow::handle(const SDL_Event& e) {
    // ImGui's backend sees the event first, before the returns below can end its handling.
    ImGui_ImplSDL2_ProcessEvent(&e);
    engine::Engine& eng = session_.engine();
    switch (e.type) {
        case SDL_QUIT:
            // Closing is passed to the desktop events as a request. Once the game is quitting,
            // further requests are ignored.
            if (!eng.quitRequested()) desktop_->closeRequested();
            return;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    desktop_->focus(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    focusLost();
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    // Treated as a loss of focus first, so that keys are released and the level
                    // paused before the window counts as minimised. If the focus is already gone,
                    // focusLost does nothing.
                    focusLost();
                    desktop_->minimised(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    desktop_->minimised(false);
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // The full-screen size is not taken over, so prefs_ keeps the windowed size
                    // for the next start.
                    if (!window_->fullscreen()) {
                        prefs_.width = e.window.data1;
                        prefs_.height = e.window.data2;
                    }
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    if (!eng.quitRequested()) desktop_->closeRequested();
                    break;
                default:
                    break;
            }
            return;
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            pointer(e);
            return;
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                // In this event SDL gives a device index, but in the removal event an instance id.
                // The controller is therefore stored under its instance id, or the removal could
                // not find it.
                SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
                const char* name = SDL_GameControllerName(pad);
                engine::Log::info(std::string("Window: game controller \"") + (name ? name : "unnamed") +
                                  "\" connected");
                pads_[id].reset(pad);
            }
            return;
        case SDL_CONTROLLERDEVICEREMOVED:
            // Erasing the entry closes the controller through its deleter. An id that is not in
            // the map does nothing.
            pads_.erase(e.cdevice.which);
            return;
        default:
            break;
    }
    // Keys and typed text go to the window first, and what it does not use up goes on to the game.
    if (keyForWindow(e)) return;
    input_.handle(e, eng.input(), static_cast<int>(canvas().height), false);
}

void GameWindow::keyPressed(const std::string& key) {
    if (ads_ && adOverlay_.coversScreen(*ads_)) {
        // A full-screen ad has the screen: Escape closes it, and nothing under it is pressed.
        if (key == "escape") {
            session_.engine().transcript().add("window", "key \"escape\" closes the full-screen ad");
            ads_->closePressed();
        }
        return;
    }
    pressByKey(key);
}

bool GameWindow::pressByKey(const std::string& key) {
    std::vector<UiElement> elements = layoutWidgets(canvas());
    // The choice among the buttons bound to this key also depends on which widget the pointer is
    // over.
    engine::Ref<engine::GameObject> target =
        input_.bindings().buttons().target(elements, key, pointer_.hovered());
    // Both an empty target and one without a Button give an empty reference, and then the key
    // presses nothing.
    auto button = target ? target->get<engine::Button>() : engine::Ref<engine::Button>();
    if (!button) return false;
    // Added before the press, so that whatever the press itself writes to the transcript follows
    // its cause.
    session_.engine().transcript().add("window", "key \"" + key + "\" presses \"" + target->name() + "\"");
    button->press();
    return true;
}

void GameWindow::focusLost() {
    // Losing focus and being minimised can both be reported for one action. The second call ends
    // here, so the pause button is not pressed twice.
    if (!desktop_->hasFocus()) return;
    // The key releases will go to another window, so without this a held key would stay down in
    // the game.
    input_.releaseAll(session_.engine().input());
    // A level left running behind another window would go on without its driver: it pauses.
    if (!(ads_ && adOverlay_.coversScreen(*ads_))) {
        std::vector<UiElement> elements = layoutWidgets(canvas());
        for (const UiElement& e : elements)
            if (e.object && e.object->name() == ButtonKeys::kPauseButton && reachable(elements, e)) {
                session_.engine().transcript().add("window", "focus lost pauses the level");
                e.object->get<engine::Button>()->press();
                break;
            }
    }
    // Comes last, as it is what hasFocus is expected to reflect when a second loss is reported.
    desktop_->focus(false);
}

void GameWindow::rememberPrefs() {
    // Script runs are tests: they leave the player's settings alone.
    if (options_.scriptFile) return;
    // Taken from the window itself, since the mode it ended up with may differ from the one asked
    // for.
    prefs_.fullscreen = window_->fullscreen();
    prefs_.vsync = window_->vsync();
    // The file is written only when something differs from what was read at the start.
    if (prefs_ != settings_.window) rememberWindowPrefs(userSettingsFile(), prefs_);
}

}  // namespace app::window
