#pragma once

namespace engine {
class Engine;
}

namespace app::window {

// The desktop's news about the window, told to the game the way a phone
// tells it about the app: losing and regaining focus raise the focus event;
// a window without the focus, or minimised, is an app in the background, so
// it raises the pause event (reminders are scheduled and cancelled as on the
// phone) until it is restored and has the focus again; closing raises quit.
// Repeats (a second focus-lost, a restore of a window that was never
// minimised) are dropped.
class DesktopEvents {
  public:
    explicit DesktopEvents(engine::Engine& engine) : engine_(engine) {}
    void focus(bool gained);
    void minimised(bool minimised);
    void closeRequested();
    bool isMinimised() const { return minimised_; }
    bool hasFocus() const { return focused_; }
    bool inBackground() const { return background_; }

  private:
    void background(bool now);
    engine::Engine& engine_;
    bool background_ = false;
    bool focused_ = true;
    bool minimised_ = false;
};

}  // namespace app::window
