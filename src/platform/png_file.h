#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/picture.h"

namespace platform {

// The bytes of a PNG file holding the picture (8-bit RGB, no interlace);
// nothing for a picture that is empty or whose pixels do not match its size.
std::optional<std::vector<uint8_t>> encodePng(const Picture& picture);

}  // namespace platform
