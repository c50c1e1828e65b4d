/*
 * Answers the game's capture requests from the window's two callbacks, asking for the size anew
 * each time so that a resize is followed.
 */
#include "app/window/window_capture.h"

#include "app/window/screenshot.h"

namespace app::window {

int WindowCapture::width() const {
    int w = 0, h = 0;
    size_(w, h);
    return w;
}

int WindowCapture::height() const {
    int w = 0, h = 0;
    size_(w, h);
    return h;
}

platform::Picture WindowCapture::readPixels() {
    draw_();
    int w = 0, h = 0;
    size_(w, h);
    Picture drawn = readFramebuffer(w, h);
    platform::Picture out;
    out.width = drawn.width;
    out.height = drawn.height;
    out.rgb.resize(static_cast<size_t>(drawn.width) * static_cast<size_t>(drawn.height) * 3);
    // Drops each pixel's alpha: the second pixel's colour moves from bytes 4 to 6 to bytes 3 to 5.
    for (size_t i = 0, j = 0; j + 2 < out.rgb.size(); i += 4, j += 3) {
        out.rgb[j] = drawn.rgba[i];
        out.rgb[j + 1] = drawn.rgba[i + 1];
        out.rgb[j + 2] = drawn.rgba[i + 2];
    }
    return out;
}

}  // namespace app::window
