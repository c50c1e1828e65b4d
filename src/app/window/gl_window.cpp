#include "app/window/gl_window.h"

#include <cstdlib>

#include "app/window/window_icon.h"

namespace app::window {

std::unique_ptr<GlWindow> GlWindow::open(const WindowRequest& request, std::string& whyNot) {
    std::unique_ptr<GlWindow> w(new GlWindow());
    auto isSet = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    bool driverChosen = isSet("SDL_VIDEODRIVER");
    if (!driverChosen && !isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY")) {
        whyNot = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        whyNot = SDL_GetError();
        return nullptr;
    }
    w->videoStarted_ = true;
    // Without a display SDL falls back on drivers that show nothing: a window nobody sees is no window.
    const char* driver = SDL_GetCurrentVideoDriver();
    std::string driverName = driver ? driver : "";
    if (!driverChosen && (driverName == "offscreen" || driverName == "dummy" || driverName == "evdev")) {
        whyNot = "no display: SDL found only its \"" + driverName + "\" video driver";
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The scene is drawn in a target of its own, with its own depth: the window shows it and the
    // interface over it. Without a depth buffer of its own, the window lets a software renderer
    // stretch the scene over it on its fast path for copies.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (request.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->window_ = SDL_CreateWindow(request.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  request.width, request.height, flags);
    if (!w->window_) {
        whyNot = SDL_GetError();
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        whyNot = std::string("no OpenGL 3.3 context: ") + SDL_GetError();
        return nullptr;
    }
    setWindowIcon(w->window_);
    SDL_GL_MakeCurrent(w->window_, w->context_);
    w->setVsync(request.vsync);
    return w;
}

GlWindow::~GlWindow() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GlWindow::drawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(window_, &width, &height);
}

void GlWindow::windowSize(int& width, int& height) const {
    SDL_GetWindowSize(window_, &width, &height);
}

bool GlWindow::fullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void GlWindow::setFullscreen(bool on) {
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void GlWindow::setVsync(bool on) {
    vsync_ = on;
    // Adaptive sync first where the driver has it, then plain vsync.
    if (on && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!on) SDL_GL_SetSwapInterval(0);
}

int GlWindow::refreshRate() const {
    SDL_DisplayMode mode{};
    int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 60;
}

}  // namespace app::window
