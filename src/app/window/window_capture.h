#pragma once

#include <functional>

#include "platform/screen_capture.h"

namespace app::window {

// The screen as the window shows it, for the game's photos. The game asks at the end of a frame, before
// the window has drawn it, so the capture draws the frame itself first: the picture shows what the game
// hid a moment before (the driving controls), not the frame before it.
class WindowCapture : public platform::ScreenCapture {
  public:
    // `size` gives the drawable's pixel size, `draw` draws the current frame without showing it.
    WindowCapture(std::function<void(int&, int&)> size, std::function<void()> draw)
        : size_(std::move(size)), draw_(std::move(draw)) {}
    int width() const override;
    int height() const override;
    platform::Picture readPixels() override;

  private:
    std::function<void(int&, int&)> size_;
    std::function<void()> draw_;
};

}  // namespace app::window
