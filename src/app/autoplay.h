#pragma once

#include <functional>
#include <iosfwd>
#include <string>

#include "engine/ticks.h"

namespace engine {
class Engine;
}

namespace app {

struct AutoplayTarget {
    std::string mode;
    int level = 1;  // counted from 1, as players count them
};

// "route:3" → {route, 3}; an empty text on success, else what is wrong.
std::string parseAutoplayTarget(const std::string& text, AutoplayTarget& out);

// Plays one level as a player would: starts it through its mode, walks the
// driver to the bus on levels that start on foot, drives the current player
// vehicle along the level's route with the AI driver, and taps each control
// the level's script shows as soon as it is shown and interactable. Ends on
// one line: the mode, the level, complete, failed or stuck, and the game time.
class Autoplay {
  public:
    Autoplay(engine::Engine& engine, double fps);
    // Exit code: 0 only when the level was completed.
    int run(const AutoplayTarget& target, std::ostream& out);
    // Plays the level the loaded scene holds, however it was opened (a level
    // screen, a script); `label` names it on the last line.
    int play(const std::string& label, std::ostream& out);
    // In the window each fixed-delta frame is also drawn and shown (and the
    // desktop's events read); the engine steps exactly as in a headless run.
    void setFrameDriver(std::function<void(engine::Ticks)> step) { stepFrame_ = std::move(step); }

    double timeLimit = 1200;  // seconds of game time before a run counts as stuck
    double stuckAfter = 90;   // seconds of game time with no progress at all
    double walkSpeed = 3;     // metres per second on foot

  private:
    engine::Engine& engine_;
    double fps_;
    std::function<void(engine::Ticks)> stepFrame_;
};

}  // namespace app
