/*
 * Reads the frame from the bound OpenGL framebuffer into a top-down, opaque RGBA picture, which a
 * separate step that needs no OpenGL writes to disk as a PNG.
 */
#include "app/window/screenshot.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <system_error>

#include "app/window/gl.h"
#include "engine/log.h"

namespace app::window {

Picture readFramebuffer(int width, int height) {
    Picture p;
    p.width = std::max(0, width);
    p.height = std::max(0, height);
    std::vector<uint8_t> bottomUp(static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 4);
    // Rows are packed without padding; an alignment of 8 left set elsewhere would pad rows of odd
    // width and overrun the buffer, which has exactly width * 4 bytes a row.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, p.width, p.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // OpenGL's rows start at the bottom; pictures start at the top.
    p.rgba.resize(bottomUp.size());
    const size_t row = static_cast<size_t>(p.width) * 4;
    // With height 3, row 0 is copied from source row 2, and row 1 from row 1.
    for (int y = 0; y < p.height; ++y)
        std::copy_n(bottomUp.data() + static_cast<size_t>(p.height - 1 - y) * row, row,
                    p.rgba.data() + static_cast<size_t>(y) * row);
    // The window is opaque whatever the blending left in the alpha channel.
    for (size_t i = 3; i < p.rgba.size(); i += 4) p.rgba[i] = 255;
    return p;
}

bool savePng(const Picture& picture, const std::filesystem::path& file) {
    // An empty picture, which negative sizes also become when read, fails here before the encoder
    // is called.
    if (picture.width <= 0 || picture.height <= 0 ||
        !stbi_write_png(file.c_str(), picture.width, picture.height, 4, picture.rgba.data(),
                        picture.width * 4)) {
        engine::Log::error("Screenshot \"" + file.string() + "\" cannot be written");
        return false;
    }
    engine::Log::info("Screenshot saved to \"" + file.string() + "\"");
    return true;
}

}  // namespace app::window
