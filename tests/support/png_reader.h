#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace testing_support {

struct DecodedPng {
    int width = 0;
    int height = 0;
    int channels = 0;             // as stored in the file
    std::vector<uint8_t> pixels;  // as stored, rows from the top
};

// Reads a PNG file with a decoder of its own, apart from the game's writer.
std::optional<DecodedPng> readPng(const std::filesystem::path& file);

}  // namespace testing_support
