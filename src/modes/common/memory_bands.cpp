#include "modes/common/memory_bands.h"

namespace modes {

float applyBandGraphics(engine::RenderSettings& render, const BandGraphics& band) {
    render.qualityLevel = band.qualityLevel;
    if (band.targetFrameRate) render.targetFrameRate = *band.targetFrameRate;
    return band.farClip;
}

}  // namespace modes
