/*
 * Undoes the sRGB curve channel by channel; the vector and colour forms both go through the scalar
 * one.
 */
#include "app/window/colour_space.h"

#include <algorithm>
#include <cmath>

namespace app::window {

float linearFromSrgb(float encoded) {
    // Clamping first means anything above 1 comes out as 1; 0.5 gives about 0.214.
    float c = std::clamp(encoded, 0.0f, 1.0f);
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

engine::Vec3 linearFromSrgb(const engine::Vec3& encoded) {
    return {linearFromSrgb(encoded.x), linearFromSrgb(encoded.y), linearFromSrgb(encoded.z)};
}

engine::Color linearFromSrgb(const engine::Color& encoded) {
    return {linearFromSrgb(encoded.r), linearFromSrgb(encoded.g), linearFromSrgb(encoded.b), encoded.a};
}

}  // namespace app::window
