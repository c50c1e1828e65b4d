#include "art/scenery.h"

#include <algorithm>
#include <cmath>

namespace art {

using engine::Color;
using engine::Vec3;

namespace {
constexpr float kTau = 6.28318530718f;

// A small, repeatable scatter for the kit's variety.
float scatter(int seed, int k) {
    unsigned h = static_cast<unsigned>(seed) * 2654435761u ^ static_cast<unsigned>(k) * 40503u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h % 1000) / 1000.0f;
}
}  // namespace

Mesh buildHouseFront(const Vec3& size, int seed) {
    MeshBuilder m;
    const float hx = size.x / 2, hy = size.y / 2, hz = size.z / 2, out = 0.03f;
    const float storey = 3.0f;
    int floors = std::max(1, static_cast<int>(size.y / storey));
    const Color frame{0.92f, 0.9f, 0.85f, 1};
    const Color glass{0.16f, 0.2f, 0.26f, 1};
    const Color warm{0.35f, 0.3f, 0.2f, 1};
    // Four walls: each a width along its own axis and an outward direction.
    struct Wall {
        Vec3 across, outward;
        float halfWidth, depth;
    } walls[] = {{{1, 0, 0}, {0, 0, 1}, hx, hz},
                 {{-1, 0, 0}, {0, 0, -1}, hx, hz},
                 {{0, 0, -1}, {1, 0, 0}, hz, hx},
                 {{0, 0, 1}, {-1, 0, 0}, hz, hx}};
    int wallIndex = 0;
    for (const Wall& w : walls) {
        int columns = std::max(1, static_cast<int>(w.halfWidth * 2 / 2.6f));
        float step = w.halfWidth * 2 / static_cast<float>(columns);
        for (int f = 0; f < floors; ++f) {
            float y0 = -hy + static_cast<float>(f) * storey + 1.0f, y1 = y0 + 1.4f;
            if (y1 > hy - 0.3f) break;
            for (int c = 0; c < columns; ++c) {
                float a = -w.halfWidth + step * (static_cast<float>(c) + 0.5f);
                // The ground floor of the first wall has the door in its middle.
                bool door = wallIndex == 0 && f == 0 && c == columns / 2;
                float half = door ? 0.55f : 0.55f;
                float lo = door ? -hy : y0, hi = door ? -hy + 2.2f : y1;
                auto at = [&](float along, float y, float push) {
                    return w.across * along + Vec3{0, y, 0} + w.outward * (w.depth + push);
                };
                m.setColor(frame);
                m.quad(at(a - half - 0.1f, lo - 0.1f, out), at(a + half + 0.1f, lo - 0.1f, out),
                       at(a + half + 0.1f, hi + 0.1f, out), at(a - half - 0.1f, hi + 0.1f, out));
                bool lit = scatter(seed, wallIndex * 100 + f * 10 + c) < 0.55f;
                if (door)
                    m.setColor({0.35f, 0.2f, 0.12f, 1});
                else
                    m.setColor(lit ? warm : glass, lit ? Glow::Window : Glow::None);
                m.quad(at(a - half, lo, 2 * out), at(a + half, lo, 2 * out), at(a + half, hi, 2 * out),
                       at(a - half, hi, 2 * out));
            }
        }
        ++wallIndex;
    }
    // A ledge round the top of the walls.
    m.setColor({0.5f, 0.48f, 0.45f, 1});
    m.box({-hx - 0.12f, hy - 0.25f, -hz - 0.12f}, {hx + 0.12f, hy, hz + 0.12f});
    return m.build();
}

Mesh buildTree(float height, float crown, int seed) {
    MeshBuilder m;
    int kind = seed % 3;
    float trunk = height * (kind == 1 ? 0.25f : 0.45f);
    m.setColor({0.38f, 0.26f, 0.16f, 1});
    m.cylinderY({}, crown * 0.09f, crown * 0.06f, trunk + crown * 0.2f, 6);
    float tint = scatter(seed, 1) * 0.12f;
    if (kind == 1) {
        // A conifer: stacked cones narrowing upwards.
        m.setColor({0.12f + tint * 0.5f, 0.32f + tint, 0.16f, 1});
        float y = trunk * 0.6f, h = (height - y) / 3;
        for (int k = 0; k < 3; ++k) {
            float r = crown * 0.55f * (1.0f - static_cast<float>(k) * 0.25f);
            m.cylinderY({0, y, 0}, r, 0, h * 1.4f, 8);
            y += h * 0.8f;
        }
    } else if (kind == 2) {
        // A poplar: tall and narrow.
        m.setColor({0.22f + tint, 0.45f + tint, 0.2f, 1});
        m.sphere({0, trunk + (height - trunk) / 2, 0}, {crown * 0.3f, (height - trunk) * 0.55f, crown * 0.3f},
                 4);
    } else {
        // A broadleaf: a few overlapping clumps.
        m.setColor({0.18f + tint, 0.4f + tint, 0.16f, 1});
        float mid = trunk + (height - trunk) * 0.45f;
        m.sphere({0, mid, 0}, Vec3{1, 0.8f, 1} * (crown * 0.5f), 4);
        for (int k = 0; k < 3; ++k) {
            float a = kTau * (static_cast<float>(k) / 3 + scatter(seed, k + 2) * 0.2f);
            m.setColor({0.2f + tint + 0.04f * static_cast<float>(k), 0.44f + tint, 0.18f, 1});
            m.sphere({std::sin(a) * crown * 0.28f, mid + crown * 0.15f, std::cos(a) * crown * 0.28f},
                     Vec3{1, 0.8f, 1} * (crown * 0.32f), 3);
        }
    }
    return m.build();
}

Mesh buildRoadSides(float width, float length) {
    MeshBuilder m;
    const float half = width / 2, kerb = 0.22f, kerbH = 0.14f, walk = 2.2f, hl = length / 2;
    for (float side : {-1.0f, 1.0f}) {
        float a = side * half, b = side * (half + kerb), c = side * (half + kerb + walk);
        m.setColor({0.62f, 0.62f, 0.6f, 1});
        m.box({std::min(a, b), -0.02f, -hl}, {std::max(a, b), kerbH, hl});
        m.setColor({0.74f, 0.73f, 0.7f, 1});
        m.box({std::min(b, c), -0.02f, -hl}, {std::max(b, c), kerbH - 0.02f, hl});
        // Joints across the paving every few metres.
        m.setColor({0.52f, 0.52f, 0.5f, 1});
        for (float z = -hl + 2.5f; z < hl; z += 2.5f)
            m.box({std::min(b, c), kerbH - 0.02f, z - 0.03f}, {std::max(b, c), kerbH - 0.015f, z + 0.03f});
    }
    // Street lamps on the pavements, one side then the other.
    int k = 0;
    for (float z : streetLampSpots(length)) {
        float side = (k++ % 2 == 0) ? 1.0f : -1.0f;
        float x = side * (half + kerb + walk - 0.45f);
        m.setColor({0.3f, 0.32f, 0.34f, 1});
        m.cylinderY({x, kerbH - 0.02f, z}, 0.11f, 0.07f, kLampHeight, 8);
        m.box({std::min(x, x - side * 1.3f), kLampHeight - 0.08f, z - 0.05f},
              {std::max(x, x - side * 1.3f), kLampHeight, z + 0.05f});
        m.box({std::min(x - side * 1.0f, x - side * 1.6f), kLampHeight - 0.14f, z - 0.2f},
              {std::max(x - side * 1.0f, x - side * 1.6f), kLampHeight + 0.02f, z + 0.2f});
        m.setColor({1, 0.9f, 0.6f, 1}, Glow::Lamp);
        m.box({std::min(x - side * 1.05f, x - side * 1.55f), kLampHeight - 0.18f, z - 0.16f},
              {std::max(x - side * 1.05f, x - side * 1.55f), kLampHeight - 0.14f, z + 0.16f});
    }
    return m.build();
}

std::vector<float> streetLampSpots(float length) {
    // None near the strip's ends, where roads meet and a post would stand in the junction.
    std::vector<float> spots;
    const float hl = length / 2, margin = 9;
    if (length < 2 * margin) return spots;
    int count = static_cast<int>(std::ceil((length - 2 * margin) / kLampSpacing)) + 1;
    float step = count > 1 ? (length - 2 * margin) / static_cast<float>(count - 1) : 0;
    for (int i = 0; i < count; ++i)
        spots.push_back(count > 1 ? -hl + margin + step * static_cast<float>(i) : 0);
    return spots;
}

Mesh buildLampPools(float width, float length) {
    MeshBuilder m;
    m.setColor({1, 0.85f, 0.55f, 1}, Glow::Lamp);
    const float half = width / 2, reach = half + 0.22f + 2.2f - 0.45f;
    int k = 0;
    for (float z : streetLampSpots(length)) {
        float side = (k++ % 2 == 0) ? 1.0f : -1.0f;
        // Under the head, over the pavement and the near lane; just above the paint and kerb.
        float centre = side * (reach - 1.3f), r = 4.2f;
        const int n = 12;
        auto rim = [&](int i) {
            float a = kTau * static_cast<float>(i) / n;
            return Vec3{centre + r * std::cos(a), 0.17f, z + r * std::sin(a)};
        };
        for (int i = 0; i < n; i += 2) m.quad({centre, 0.17f, z}, rim(i + 2), rim(i + 1), rim(i));
    }
    return m.build();
}

Mesh buildRuts(float width, float length, const Color& dirt) {
    MeshBuilder m;
    m.setColor({dirt.r * 0.72f, dirt.g * 0.7f, dirt.b * 0.68f, 1});
    const float hl = length / 2, rut = 0.45f;
    for (float x : {-width * 0.25f - 1.0f, -width * 0.25f + 1.0f, width * 0.25f - 1.0f, width * 0.25f + 1.0f})
        m.quad({x - rut / 2, 0.015f, -hl}, {x - rut / 2, 0.015f, hl}, {x + rut / 2, 0.015f, hl},
               {x + rut / 2, 0.015f, -hl});
    return m.build();
}

Mesh buildZebraCrossing(float width, float depth) {
    MeshBuilder m;
    m.setColor({0.93f, 0.93f, 0.9f, 1});
    // Bars and gaps alike, centred on the road, clear of its edge lines; an even count, so that the
    // road's middle (its centre line) falls in a gap.
    const float room = width - 1.2f, hz = depth / 2, y = kPaintLift;
    const int bars = 2 * std::max(1, static_cast<int>((room + kZebraBar) / (4 * kZebraBar)));
    const float first = -(static_cast<float>(bars) * 2 - 1) * kZebraBar / 2;
    for (int k = 0; k < bars; ++k) {
        float x0 = first + static_cast<float>(k) * 2 * kZebraBar, x1 = x0 + kZebraBar;
        m.quad({x0, y, -hz}, {x0, y, hz}, {x1, y, hz}, {x1, y, -hz});
    }
    return m.build();
}

Mesh buildHorizon() {
    MeshBuilder m;
    const int n = 48;
    // Far fields under everything, lower than any ground, so that no edge of the world shows.
    m.setColor({0.33f, 0.45f, 0.25f, 1});
    std::vector<Vec3> ring;
    m.box({-1.1f, -0.0015f, -1.1f}, {1.1f, -0.001f, 1.1f});
    // Rolling hills in two rows, the far row bluer with distance.
    for (int row = 0; row < 2; ++row) {
        float r = row == 0 ? 0.78f : 0.95f;
        for (int k = 0; k < n; ++k) {
            float a0 = kTau * static_cast<float>(k) / n, a1 = kTau * static_cast<float>(k + 1) / n;
            float h0 = 0.03f + 0.05f * scatter(row * 7 + 3, k),
                  h1 = 0.03f + 0.05f * scatter(row * 7 + 3, (k + 1) % n);
            Color c = row == 0 ? Color{0.3f, 0.42f, 0.24f, 1} : Color{0.42f, 0.52f, 0.5f, 1};
            m.setColor(c);
            Vec3 p0{std::sin(a0) * r, -0.002f, std::cos(a0) * r},
                p1{std::sin(a1) * r, -0.002f, std::cos(a1) * r};
            Vec3 q0{std::sin(a0) * (r + 0.1f), h0, std::cos(a0) * (r + 0.1f)};
            Vec3 q1{std::sin(a1) * (r + 0.1f), h1, std::cos(a1) * (r + 0.1f)};
            // Facing the centre, where the camera is.
            m.quad(p1, p0, q0, q1);
        }
    }
    return m.build();
}

}  // namespace art

namespace art {

Mesh buildPrecipitation(Weather weather) {
    MeshBuilder m;
    const bool snow = weather == Weather::Snow;
    const int count = snow ? 900 : 1400;
    m.setColor(snow ? engine::Color{1, 1, 1, 1} : engine::Color{0.75f, 0.8f, 0.88f, 1}, Glow::Lamp);
    for (int k = 0; k < count; ++k) {
        engine::Vec3 c{(scatter(11, k) - 0.5f) * kWeatherColumn, (scatter(12, k) - 0.5f) * kWeatherColumn,
                       (scatter(13, k) - 0.5f) * kWeatherColumn};
        float w = snow ? 0.05f : 0.012f, h = snow ? 0.05f : 0.55f;
        // One quad across the line from the column's axis, where the camera stands, so that it
        // faces the camera from every side: half the triangles of two crossed quads, and the
        // software renderer pays for every thin triangle.
        engine::Vec3 across{-c.z, 0, c.x};
        float reach = across.length();
        across = reach > 1e-3f ? across * (w / reach) : engine::Vec3{w, 0, 0};
        engine::Vec3 up{0, h, 0};
        m.quad(c - across - up, c + across - up, c + across + up, c - across + up);
    }
    return m.build();
}

Mesh buildHeadlightPool(float width) {
    MeshBuilder m;
    m.setColor({1, 0.95f, 0.75f, 1}, Glow::Head);
    const float reach = 22;
    m.quad({-width * 0.45f, 0, 0.3f}, {width * 0.45f, 0, 0.3f}, {width * 1.6f, 0, reach},
           {-width * 1.6f, 0, reach});
    return m.build();
}

}  // namespace art

namespace art {

Mesh buildCar(const Vec3& size, const Color& paint, int shape) {
    // Centred on the box it stands for: the box's bottom is the road, its length along Z.
    MeshBuilder m;
    const float hx = size.x / 2, hy = size.y / 2, hz = size.z / 2;
    const float wheelR = std::min(0.36f, size.y * 0.24f), bottom = -hy + wheelR * 0.9f;
    const bool van = shape % 3 == 2;
    const float waist = van ? -hy + size.y * 0.5f : -hy + size.y * 0.55f;
    m.setColor(paint);
    m.box({-hx, bottom, -hz}, {hx, waist, hz}, 0.12f);
    // The cabin: over the middle for a saloon, towards the back for a hatchback, the whole length for a van.
    float front = van ? hz - 0.9f : (shape % 3 == 0 ? hz * 0.35f : hz * 0.45f);
    float back = van ? -hz + 0.05f : (shape % 3 == 0 ? -hz * 0.55f : -hz + 0.15f);
    const Color glass{0.12f, 0.15f, 0.2f, 1};
    m.setColor(van ? paint : glass);
    m.box({-hx + 0.08f, waist, back}, {hx - 0.08f, hy, front}, 0.1f);
    if (van) {
        m.setColor(glass);
        m.box({-hx + 0.1f, waist + 0.1f, front - 0.01f}, {hx - 0.1f, hy - 0.12f, front + 0.02f});
        for (float side : {-1.0f, 1.0f})
            m.box({side * (hx - 0.06f) - 0.02f, waist + 0.1f, front - 1.0f},
                  {side * (hx - 0.06f) + 0.02f, hy - 0.15f, front - 0.1f});
    } else {
        m.setColor(paint);
        m.box({-hx + 0.1f, hy - 0.06f, back + 0.1f}, {hx - 0.1f, hy + 0.01f, front - 0.1f});
    }
    // Bumpers, lamps and wheels.
    m.setColor({0.15f, 0.15f, 0.16f, 1});
    for (float end : {-1.0f, 1.0f})
        m.box({-hx, bottom - 0.02f, std::min(end * hz, end * (hz + 0.06f))},
              {hx, bottom + 0.18f, std::max(end * hz, end * (hz + 0.06f))});
    m.setColor({1, 0.95f, 0.8f, 1}, Glow::Head);
    for (float side : {-1.0f, 1.0f})
        m.box({side * (hx - 0.25f) - 0.18f, waist - 0.22f, hz - 0.01f},
              {side * (hx - 0.25f) + 0.18f, waist - 0.08f, hz + 0.02f});
    m.setColor({0.8f, 0.1f, 0.08f, 1}, Glow::Tail);
    for (float side : {-1.0f, 1.0f})
        m.box({side * (hx - 0.22f) - 0.15f, waist - 0.22f, -hz - 0.02f},
              {side * (hx - 0.22f) + 0.15f, waist - 0.06f, -hz + 0.01f});
    for (float z : {hz - 0.75f, -hz + 0.75f})
        for (float side : {-1.0f, 1.0f}) {
            m.setColor({0.08f, 0.08f, 0.08f, 1});
            m.cylinderX({side * (hx - 0.1f), -hy + wheelR, z}, wheelR, 0.24f, 12);
            m.setColor({0.7f, 0.7f, 0.72f, 1});
            m.cylinderX({side * (hx - 0.1f + 0.125f), -hy + wheelR, z}, wheelR * 0.55f, 0.02f, 8);
        }
    return m.build();
}

}  // namespace art
