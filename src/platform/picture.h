#pragma once

#include <cstdint>
#include <vector>

#include "engine/math.h"

namespace platform {

// A picture of the screen: 8-bit red, green and blue, rows from the top, no alpha.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;

    // A picture of one colour; a size of 0 or less gives an empty picture.
    static Picture filled(int width, int height, const engine::Color& color);
    bool empty() const { return width <= 0 || height <= 0; }
    bool valid() const { return !empty() && rgb.size() == static_cast<size_t>(width) * height * 3; }
};

}  // namespace platform
