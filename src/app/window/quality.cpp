#include "app/window/quality.h"

#include <algorithm>
#include <array>

namespace app::window {

QualityProfile qualityProfile(int qualityLevel) {
    static constexpr std::array<QualityProfile, 3> kList{{
        {true, 1024, 100, 1.0f},
        {true, 512, 60, 0.85f},
        {false, 0, 0, 0.7f},
    }};
    int index = std::clamp(qualityLevel, 0, static_cast<int>(kList.size()) - 1);
    return kList[static_cast<size_t>(index)];
}

}  // namespace app::window
