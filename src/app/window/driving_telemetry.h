#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/window/ui_layout.h"

namespace app::window {

// For tools that drive the game from outside with real key events (the
// keyboard play script): ten times a second of game time, one line of what a
// player sees on screen, as words and numbers:
//
//   t=12.30 outcome=playing walker=x,z,fx,fz board=x,z bus=x,z,fx,fz kmh=31.2 engine=1 next=x,z
//   shown=enginebtn,hornbtn
//
// (one line; a part is left out while there is nothing of it). `shown` names
// the buttons on screen that take a press now.
class DrivingTelemetry {
  public:
    // Empty, with one log line, when the file cannot be written.
    static std::unique_ptr<DrivingTelemetry> open(const std::filesystem::path& file);
    void frame(double gameTime, const Canvas& canvas);

  private:
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    explicit DrivingTelemetry(std::FILE* file) : file_(file) {}
    std::unique_ptr<std::FILE, Closer> file_;
    double lastAt_ = -1e9;
};

}  // namespace app::window
