#include "app/window/quality.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace app::window {

namespace {

struct Entry {
    QualityProfile profile;
    // The scene's share of the window's pixels where the processor draws them: every
    // pixel of the scene is a pixel shaded on the cores the game itself runs on.
    float softwareRenderScale;
};

// About a quarter of a busy street's triangles.
constexpr int kSoftwareTrianglesPerFlush = 4000;

}  // namespace

QualityProfile qualityProfile(int qualityLevel, bool softwareRenderer) {
    static constexpr std::array<Entry, 3> kList{{
        {{true, 1024, 100, 1.0f, true, 1.0f, AntiAliasing::Multisample}, 0.75f},
        {{true, 512, 60, 0.85f, false, 1.0f, AntiAliasing::Multisample}, 0.5f},
        {{false, 0, 0, 0.7f, false, 1.0f, AntiAliasing::EdgeFilter}, 0.45f},
    }};
    if (softwareRenderer && qualityLevel < static_cast<int>(kList.size()) - 1) ++qualityLevel;
    int index = std::clamp(qualityLevel, 0, static_cast<int>(kList.size()) - 1);
    const Entry& entry = kList[static_cast<size_t>(index)];
    QualityProfile profile = entry.profile;
    if (softwareRenderer) {
        // On the processor the shadow lookup alone is a third of a frame's pixels' cost
        // (measured on the offroad levels): more than the shadows show.
        profile.shadows = false;
        profile.renderScale = entry.softwareRenderScale;
        profile.trianglesPerFlush = kSoftwareTrianglesPerFlush;
        // Four samples a pixel cost a processor more than twice the scene (measured on the parking levels).
        if (profile.antiAliasing == AntiAliasing::Multisample)
            profile.antiAliasing = AntiAliasing::EdgeFilter;
    }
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
