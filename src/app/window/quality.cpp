#include "app/window/quality.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace app::window {

QualityProfile qualityProfile(int qualityLevel, bool softwareRenderer) {
    static constexpr std::array<QualityProfile, 3> kList{{
        {true, 1024, 100, 1.0f, true},
        {true, 512, 60, 0.85f, false},
        {false, 0, 0, 0.7f, false},
    }};
    if (softwareRenderer && qualityLevel < static_cast<int>(kList.size()) - 1) ++qualityLevel;
    int index = std::clamp(qualityLevel, 0, static_cast<int>(kList.size()) - 1);
    QualityProfile profile = kList[static_cast<size_t>(index)];
    // On the processor the shadow lookup alone is a third of a frame's pixels' cost
    // (measured on the offroad levels): more than the shadows show.
    if (softwareRenderer) profile.shadows = false;
    return profile;
}

bool isSoftwareRenderer(const char* rendererName) {
    if (!rendererName) return false;
    std::string_view name(rendererName);
    for (std::string_view soft : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"})
        if (name.find(soft) != std::string_view::npos) return true;
    return false;
}

}  // namespace app::window
