#pragma once

#include "engine/math.h"

namespace app::window {

// Colours are written as the eye sees them on a display (sRGB); light adds up in
// linear terms. The exact sRGB curve, for values the processor converts once a draw.
float linearFromSrgb(float encoded);
engine::Vec3 linearFromSrgb(const engine::Vec3& encoded);
// Alpha is a coverage, not a colour: it stays as it is.
engine::Color linearFromSrgb(const engine::Color& encoded);

}  // namespace app::window
