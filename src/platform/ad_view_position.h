#pragma once

#include <string>

namespace platform {

// Where a banner or medium rectangle sits on the screen; the values are the SDK's.
enum class AdViewPosition {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    Centered = 3,
    CenterLeft = 4,
    CenterRight = 5,
    BottomLeft = 6,
    BottomCenter = 7,
    BottomRight = 8,
};

std::string adViewPositionName(AdViewPosition position);

}  // namespace platform
