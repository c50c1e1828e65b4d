#include "app/window/quality.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace app::window {

QualityProfile qualityProfile(int qualityLevel, bool softwareRenderer) {
    static constexpr std::array<QualityProfile, 3> kList{{
        {true, 1024, 100, 1.0f},
        {true, 512, 60, 0.85f},
        {false, 0, 0, 0.7f},
    }};
    if (softwareRenderer && qualityLevel < static_cast<int>(kList.size()) - 1) ++qualityLevel;
    int index = std::clamp(qualityLevel, 0, static_cast<int>(kList.size()) - 1);
    return kList[static_cast<size_t>(index)];
}

bool isSoftwareRenderer(const char* rendererName) {
    if (!rendererName) return false;
    std::string_view name(rendererName);
    for (std::string_view soft : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"})
        if (name.find(soft) != std::string_view::npos) return true;
    return false;
}

}  // namespace app::window
