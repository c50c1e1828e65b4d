#pragma once

#include <optional>

#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/render_settings.h"

namespace modes {

// Every driving mode sizes its graphics to the device's system memory in
// three bands. The modes differ only in the values each band gets.
enum class MemoryBand { Roomy, Middle, Small };

// The two edges of the bands, in MB: above `roomy` is roomy, above `middle`
// is middle, the rest is small.
struct MemoryBandEdges {
    int roomy;
    int middle;
};

// The scene bands: the graphics of the day, parking and off-road modes.
inline constexpr MemoryBandEdges kSceneBands{5000, 3000};
// The city bands: the route, classic and race modes draw the line lower.
inline constexpr MemoryBandEdges kCityBands{5000, 2050};

// Above this much memory the skies bring their own light and effects.
inline constexpr int kRichSkyMemoryMB = 4096;

constexpr MemoryBand memoryBand(int memoryMB, MemoryBandEdges edges = kSceneBands) {
    if (memoryMB > edges.roomy) return MemoryBand::Roomy;
    if (memoryMB > edges.middle) return MemoryBand::Middle;
    return MemoryBand::Small;
}

// As memoryBand, but a device at exactly either edge falls in no band and
// keeps the scene's own settings.
constexpr std::optional<MemoryBand> memoryBandOffEdges(int memoryMB, MemoryBandEdges edges) {
    if (memoryMB == edges.roomy || memoryMB == edges.middle) return std::nullopt;
    return memoryBand(memoryMB, edges);
}

constexpr bool richSkyMemory(int memoryMB) {
    return memoryMB > kRichSkyMemoryMB;
}

// One value for each band.
template <class T>
struct ByMemoryBand {
    T roomy;
    T middle;
    T small;

    constexpr const T& operator[](MemoryBand band) const {
        switch (band) {
            case MemoryBand::Roomy:
                return roomy;
            case MemoryBand::Middle:
                return middle;
            case MemoryBand::Small:
                break;
        }
        return small;
    }
};

// The settings a band gives every mode that sets them; an empty frame rate
// leaves the platform's own.
struct BandGraphics {
    int qualityLevel;
    float farClip;
    std::optional<int> targetFrameRate;
};

// Puts a band's quality level and frame rate on the render settings and
// returns its far clip plane for the mode's camera.
float applyBandGraphics(engine::RenderSettings& render, const BandGraphics& band);

// A band of the modes whose sun is a scene light: the common graphics, and
// whether the sun shines, with the grey of the ambient light (0 to 255).
struct SunlitBandGraphics {
    BandGraphics graphics;
    bool sunShines;
    int ambientGrey;
};

// As applyBandGraphics, and shows or hides the sun and sets the grey ambient.
float applySunlitBand(engine::RenderSettings& render, const SunlitBandGraphics& band,
                      const engine::Ref<engine::GameObject>& sun);

}  // namespace modes
