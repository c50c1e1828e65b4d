/*
 * Names an ad view position by using its numeric value as an index into a table kept in
 * enumeration order.
 */
#include "platform/ad_view_position.h"

#include <array>

namespace platform {

std::string adViewPositionName(AdViewPosition position) {
    static constexpr std::array<const char*, 9> kNames = {"TopLeft",    "TopCenter",    "TopRight",
                                                          "Centered",   "CenterLeft",   "CenterRight",
                                                          "BottomLeft", "BottomCenter", "BottomRight"};
    // A negative value turns into a huge unsigned index, so the single bound check catches it too;
    // 9 gives "position 9".
    auto index = static_cast<size_t>(position);
    return index < kNames.size() ? kNames[index] : "position " + std::to_string(static_cast<int>(position));
}

}  // namespace platform
