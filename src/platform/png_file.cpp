/*
 * Encodes a picture as PNG in memory, with stb handing its output to a callback.
 */
#include "platform/png_file.h"

#include <stb/stb_image_write.h>

namespace platform {

namespace {

void append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::optional<std::vector<uint8_t>> encodePng(const Picture& picture) {
    // The encoder gets a bare pointer and no length, so a pixel buffer of the wrong size must be
    // stopped here.
    if (!picture.valid()) return std::nullopt;
    std::vector<uint8_t> out;
    if (!stbi_write_png_to_func(append, &out, picture.width, picture.height, 3, picture.rgb.data(),
                                picture.width * 3))
        return std::nullopt;
    return out;
}

}  // namespace platform
