#pragma once

#include "engine/camera.h"
#include "engine/ref.h"

namespace menus {

// Ambient greys on devices with plenty of memory: the garage's, and the intro's brighter one.
inline constexpr float kGarageAmbientGrey = 137.0f / 255.0f;
inline constexpr float kIntroAmbientGrey = 173.0f / 255.0f;
inline constexpr int kLargeMemoryMB = 5000;
inline constexpr int kMediumMemoryMB = 3000;

// Picks the quality level, the directional light and the ambient light from
// the device's memory: above 5000 MB quality 0 with the light on and the
// given grey; above 3000 MB quality 1, light off, white; else quality 2,
// light off, white.
void chooseGraphicsByMemory(const engine::Ref<engine::Light>& directionlight, float largeMemoryGrey);

}  // namespace menus
