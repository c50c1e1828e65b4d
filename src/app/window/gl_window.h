#pragma once

#include <SDL.h>

#include <memory>
#include <string>

namespace app::window {

struct WindowRequest {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;  // at the desktop's resolution
    bool vsync = true;
    std::string title = "Coachline";
};

// The SDL window with its OpenGL 3.3 core context, made current. Owns SDL's
// video subsystem for as long as it lives.
class GlWindow {
  public:
    // Empty, with the reason in `whyNot`, where no display or no OpenGL 3.3
    // context can be had.
    static std::unique_ptr<GlWindow> open(const WindowRequest& request, std::string& whyNot);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    SDL_Window* sdl() const { return window_; }
    SDL_GLContext context() const { return context_; }
    // Pixels drawn, and the size in window units that mouse events use.
    void drawableSize(int& width, int& height) const;
    void windowSize(int& width, int& height) const;

    bool fullscreen() const;
    void setFullscreen(bool on);
    bool vsync() const { return vsync_; }
    void setVsync(bool on);
    // The display's refresh rate, 60 where it does not say.
    int refreshRate() const;
    void swap() { SDL_GL_SwapWindow(window_); }

  private:
    GlWindow() = default;
    bool videoStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool vsync_ = false;
};

}  // namespace app::window
