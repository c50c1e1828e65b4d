#pragma once

namespace app::window {

// What one entry of the game's quality list draws. The game picks an index by
// device memory: 0 for the roomiest devices, 2 for the smallest.
struct QualityProfile {
    bool shadows = false;
    int shadowMapSize = 0;         // texels along each side
    float shadowDistance = 0;      // metres from the camera that shadows cover
    float drawDistanceFactor = 1;  // share of the camera's far clip plane drawn
};

// Indices past either end read as the nearest entry.
QualityProfile qualityProfile(int qualityLevel);

}  // namespace app::window
