#pragma once

#include <cstdint>
#include <vector>

#include "engine/game_object.h"

namespace art {

// The grain a large surface is drawn with: the renderer multiplies the surface's
// own colour by its texture, projected on the world in metres.
enum class Surface : int8_t { None = -1, Asphalt, Grass, Dirt, Concrete, Brick, Count };
inline constexpr int kSurfaceCount = static_cast<int>(Surface::Count);
inline constexpr int kSurfaceTextureSize = 128;
// Metres one texture spans on the ground and on walls.
inline constexpr float kSurfaceTileMetres = 4.0f;

// A tileable brightness map (one byte a texel, 128 about the colour's own) of
// `kSurfaceTextureSize` squared texels, the same for every run.
std::vector<uint8_t> buildSurfaceTexture(Surface surface);
// The grain of a shape in the scenes: roads, dirt tracks, grounds and walls; None for the rest.
Surface surfaceOf(const engine::GameObject& object);

}  // namespace art
