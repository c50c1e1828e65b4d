#include "art/surface.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "art/scene_art.h"

namespace art {

namespace {

constexpr int kSize = kSurfaceTextureSize;

uint32_t hash(int x, int y, int seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

float random01(int x, int y, int seed) {
    return static_cast<float>(hash(x, y, seed) & 0xFFFF) / 65535.0f;
}

// Smooth value noise with `cellsX` by `cellsY` cells across the texture, wrapping at its edges.
float noise(float x, float y, int cellsX, int cellsY, int seed) {
    float fx = x * static_cast<float>(cellsX) / kSize, fy = y * static_cast<float>(cellsY) / kSize;
    int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    auto at = [&](int i, int j) {
        return random01((i % cellsX + cellsX) % cellsX, (j % cellsY + cellsY) % cellsY, seed);
    };
    float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float octaves(float x, float y, int cells, int seed) {
    return 0.5f * noise(x, y, cells, cells, seed) + 0.3f * noise(x, y, cells * 2, cells * 2, seed + 1) +
           0.2f * noise(x, y, cells * 4, cells * 4, seed + 2);
}

// Brightness about 1 at one texel.
float texel(Surface s, int x, int y) {
    float fx = static_cast<float>(x), fy = static_cast<float>(y);
    switch (s) {
        case Surface::Asphalt: {
            // Fine grit with a few pale stones and faint patches.
            float grit = random01(x, y, 1) - 0.5f;
            float stone = random01(x, y, 2) > 0.985f ? 0.25f : 0.0f;
            return 0.95f + 0.12f * grit + stone + 0.1f * (octaves(fx, fy, 4, 3) - 0.5f);
        }
        case Surface::Grass: {
            // Tufts: fine, even speckle over broad clumps of lighter and darker green.
            float tufts = noise(fx, fy, 64, 64, 4) - 0.5f;
            return 0.97f + 0.16f * tufts + 0.22f * (octaves(fx, fy, 4, 5) - 0.5f) +
                   0.06f * (random01(x, y, 13) - 0.5f);
        }
        case Surface::Dirt: {
            float clods = octaves(fx, fy, 8, 6) - 0.5f;
            float pebble = random01(x, y, 7) > 0.97f ? -0.25f : 0.0f;
            return 0.95f + 0.45f * clods + pebble + 0.08f * (random01(x, y, 8) - 0.5f);
        }
        case Surface::Concrete: {
            // Slabs with joints every half texture, and a cloudy wash.
            bool joint = x % (kSize / 2) < 2 || y % (kSize / 2) < 2;
            return (joint ? 0.72f : 1.0f) + 0.18f * (octaves(fx, fy, 4, 9) - 0.5f) +
                   0.06f * (random01(x, y, 10) - 0.5f);
        }
        case Surface::Brick: {
            // Courses of bricks in running bond with pale mortar between them.
            const int course = kSize / 16, brick = kSize / 8;
            int row = y / course;
            int shifted = x + (row % 2) * (brick / 2);
            bool mortar = y % course < 1 || shifted % brick < 1;
            if (mortar) return 1.3f;
            int id = (shifted / brick) % (kSize / brick) + row * 17;  // a brick cut by the repeat stays one
            return 0.85f + 0.25f * (random01(id, row, 11) - 0.5f) + 0.1f * (random01(x, y, 12) - 0.5f);
        }
        default:
            return 1;
    }
}

bool startsWith(const std::string& text, std::string_view head) {
    return text.size() >= head.size() && std::string_view(text).substr(0, head.size()) == head;
}

}  // namespace

std::vector<uint8_t> buildSurfaceTexture(Surface surface) {
    std::vector<uint8_t> out(static_cast<size_t>(kSize) * kSize, 128);
    if (surface == Surface::None || surface == Surface::Count) return out;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            out[static_cast<size_t>(y) * kSize + x] =
                static_cast<uint8_t>(std::clamp(texel(surface, x, y) * 128.0f, 0.0f, 255.0f));
    return out;
}

Surface surfaceOf(const engine::GameObject& o) {
    const engine::Color& c = o.shape.color;
    if (c.a < 0.999f) return Surface::None;  // zones and glass stay smooth
    switch (o.shape.kind) {
        case engine::ShapeKind::RoadStrip:
            return isPavedRoad(c) ? Surface::Asphalt : Surface::Dirt;
        case engine::ShapeKind::Plane:
        case engine::ShapeKind::Box: {
            const engine::Vec3& s = o.shape.size;
            if (startsWith(o.name(), "house") || isBuilding(o))  // the houses' roofs too
                return c.r > c.g * 1.25f ? Surface::Brick : Surface::Concrete;
            // Wide and flat: a ground. Green is grass, grey is paving, brown or pale is earth.
            bool ground = o.shape.kind == engine::ShapeKind::Plane || (s.x >= 20 && s.z >= 20 && s.y <= 2);
            if (!ground) return Surface::None;
            if (c.g > c.r * 1.1f && c.g > c.b * 1.1f) return Surface::Grass;
            if (std::fabs(c.r - c.g) < 0.06f && std::fabs(c.g - c.b) < 0.06f)
                return c.r > 0.85f ? Surface::Dirt : Surface::Concrete;
            return Surface::Dirt;
        }
        default:
            return Surface::None;
    }
}

}  // namespace art
