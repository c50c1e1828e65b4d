#include "platform/screen_capture.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/camera.h"

namespace platform {

namespace {
// As with settings: the last installation is current; any may end first.
std::vector<ScreenCapture*>& installed() {
    static std::vector<ScreenCapture*> stack;
    return stack;
}
}  // namespace

ScreenCapture& ScreenCapture::current() {
    static HeadlessScreen headless;
    return installed().empty() ? static_cast<ScreenCapture&>(headless) : *installed().back();
}

ScreenCapture::Installation::Installation(ScreenCapture& capture) : installed_(&capture) {
    installed().push_back(installed_);
}

ScreenCapture::Installation::Installation(Installation&& other) noexcept
    : installed_(std::exchange(other.installed_, nullptr)) {}

ScreenCapture::Installation& ScreenCapture::Installation::operator=(Installation&& other) noexcept {
    if (this != &other) {
        release();
        installed_ = std::exchange(other.installed_, nullptr);
    }
    return *this;
}

ScreenCapture::Installation::~Installation() {
    release();
}

void ScreenCapture::Installation::release() {
    if (installed_) {
        auto& stack = installed();
        if (auto it = std::find(stack.rbegin(), stack.rend(), installed_); it != stack.rend())
            stack.erase(std::next(it).base());
    }
    installed_ = nullptr;
}

Picture HeadlessScreen::readPixels() {
    // What the window clears to when nothing else is drawn: black with no camera.
    engine::Color background{0, 0, 0, 1};
    if (auto camera = engine::Camera::main()) background = camera->backgroundColor;
    return Picture::filled(width_, height_, background);
}

}  // namespace platform
