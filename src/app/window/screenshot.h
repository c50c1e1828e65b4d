#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace app::window {

// Pixels of a picture, rows from the top, red green blue alpha.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// The frame just drawn (before it is shown), read back from OpenGL.
Picture readFramebuffer(int width, int height);

// Writes a PNG; false (with one logged line naming the file) when it cannot.
bool savePng(const Picture& picture, const std::filesystem::path& file);

}  // namespace app::window
