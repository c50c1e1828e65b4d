/*
 * Copies a memory band's values onto the render settings and hands the far clip back for the
 * caller to put on its camera.
 */
#include "modes/common/memory_bands.h"

namespace modes {

float applyBandGraphics(engine::RenderSettings& render, const BandGraphics& band) {
    render.qualityLevel = band.qualityLevel;
    if (band.targetFrameRate) render.targetFrameRate = *band.targetFrameRate;
    return band.farClip;
}

float applySunlitBand(engine::RenderSettings& render, const SunlitBandGraphics& band,
                      const engine::Ref<engine::GameObject>& sun) {
    const float farClip = applyBandGraphics(render, band.graphics);
    if (band.sunShines) {
        sun.show();
    } else {
        sun.hide();
    }
    // Scales 0 to 255 down to 0 to 1: 51 becomes 0.2.
    const float grey = static_cast<float>(band.ambientGrey) / 255.0f;
    render.ambientLight = {grey, grey, grey, 1};
    return farClip;
}

}  // namespace modes
