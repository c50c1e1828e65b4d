/*
 * Makes single-colour pictures by turning float colour parts into bytes and repeating one pixel.
 */
#include "platform/picture.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// Out-of-range values are clamped before rounding: 0.5 gives 127.5 and so 128, while 2.0 gives
// 255.
uint8_t channel(float value) {
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

Picture Picture::filled(int width, int height, const engine::Color& color) {
    Picture p;
    if (width <= 0 || height <= 0) return p;
    p.width = width;
    p.height = height;
    const uint8_t pixel[3] = {channel(color.r), channel(color.g), channel(color.b)};
    // Widening before the multiplication keeps a large picture from overflowing int.
    p.rgb.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    for (size_t i = 0; i < p.rgb.size(); i += 3) std::copy_n(pixel, 3, p.rgb.begin() + static_cast<long>(i));
    return p;
}

}  // namespace platform
