#include "app/window/desktop_events.h"

#include "engine/engine.h"

namespace app::window {

void DesktopEvents::focus(bool gained) {
    if (gained == focused_) return;
    focused_ = gained;
    engine_.transcript().add("window", gained ? "focus gained" : "focus lost");
    // Back in front, the game resumes before it hears of the focus, as a phone app does.
    if (gained) background(false);
    engine_.setFocused(gained);
    if (!gained) background(true);
}

void DesktopEvents::minimised(bool now) {
    if (now == minimised_) return;
    minimised_ = now;
    engine_.transcript().add("window", now ? "minimised" : "restored");
    // A minimised game is a game in the background: it loses focus first, as on the phone.
    if (now) focus(false);
    background(now || !focused_);
}

void DesktopEvents::background(bool now) {
    if (now == background_) return;
    background_ = now;
    engine_.setPaused(now);
}

void DesktopEvents::closeRequested() {
    engine_.transcript().add("window", "closed");
    engine_.quit();
}

}  // namespace app::window
