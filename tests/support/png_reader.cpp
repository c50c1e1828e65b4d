/*
 * Decodes PNG files for tests with a private copy of stb_image, kept local to this source by
 * STB_IMAGE_STATIC; a file it cannot load gives nullopt.
 */
#include "support/png_reader.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace testing_support {

std::optional<DecodedPng> readPng(const std::filesystem::path& file) {
    DecodedPng png;
    // The final 0 asks for no channel conversion, so the pixel data has exactly the channel count
    // reported.
    unsigned char* data = stbi_load(file.c_str(), &png.width, &png.height, &png.channels, 0);
    if (!data) return std::nullopt;
    // Copied into the vector so that the decoder's buffer can be freed here.
    png.pixels.assign(data, data + static_cast<size_t>(png.width) * png.height * png.channels);
    stbi_image_free(data);
    return png;
}

}  // namespace testing_support
