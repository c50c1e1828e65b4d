#pragma once

#include "platform/installable.h"

#include "platform/picture.h"

namespace platform {

// Reads the screen as the player sees it. The window implements this over
// its frame buffer and installs it while it is open; without a window the
// headless screen stands in.
class ScreenCapture : public Installable<ScreenCapture> {
  public:
    virtual ~ScreenCapture() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // The whole screen as last drawn. Called at the end of a frame, after
    // every drawing hook, so that what was hidden before the frame is absent.
    virtual Picture readPixels() = 0;

    // The installed capture, or the shared headless screen when none is.
    static ScreenCapture& current();
};

// The screen of a run without a window: the main camera's background colour
// over the whole screen, at the size the window opens with by default. Shapes
// and widgets are not drawn, so a picture of it never shows the interface.
class HeadlessScreen : public ScreenCapture {
  public:
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;

    HeadlessScreen(int width = kDefaultWidth, int height = kDefaultHeight) : width_(width), height_(height) {}
    int width() const override { return width_; }
    int height() const override { return height_; }
    Picture readPixels() override;

  private:
    int width_;
    int height_;
};

}  // namespace platform
