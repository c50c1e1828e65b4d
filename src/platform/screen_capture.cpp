#include "platform/screen_capture.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/camera.h"

namespace platform {

ScreenCapture& ScreenCapture::current() {
    static HeadlessScreen headless;
    ScreenCapture* installed = installedService();
    return installed ? *installed : static_cast<ScreenCapture&>(headless);
}

Picture HeadlessScreen::readPixels() {
    // What the window clears to when nothing else is drawn: black with no camera.
    engine::Color background{0, 0, 0, 1};
    if (auto camera = engine::Camera::main()) background = camera->backgroundColor;
    return Picture::filled(width_, height_, background);
}

}  // namespace platform
