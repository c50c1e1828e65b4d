#include "art/bus_model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace art {

using engine::Color;
using engine::Vec3;

namespace {

const Color kGlass{0.09f, 0.13f, 0.17f, 1};
const Color kRubber{0.06f, 0.06f, 0.065f, 1};
const Color kTrim{0.16f, 0.16f, 0.17f, 1};
const Color kChrome{0.72f, 0.74f, 0.76f, 1};

Color shade(const Color& c, float f) {
    return {std::clamp(c.r * f, 0.0f, 1.0f), std::clamp(c.g * f, 0.0f, 1.0f), std::clamp(c.b * f, 0.0f, 1.0f),
            1};
}

struct Proportions {
    float bevel, windowBottom, windowTop, pillarEvery, windscreenBottom;
    bool roofUnit, twoTone, continuousGlass;
};

Proportions proportionsOf(BusStyle style) {
    switch (style) {
        case BusStyle::Coach:
            return {0.28f, 0.42f, 0.9f, 2.2f, 0.28f, false, false, true};
        case BusStyle::School:
            return {0.1f, 0.45f, 0.86f, 1.1f, 0.4f, false, false, false};
        case BusStyle::Shuttle:
            return {0.22f, 0.46f, 0.88f, 1.5f, 0.34f, true, true, false};
        case BusStyle::City:
        default:
            return {0.14f, 0.44f, 0.9f, 1.6f, 0.3f, true, false, false};
    }
}

// How far each end's edges are cut back: `depth` along the bus, `side` off each side, `top` off the roof.
// The back is cut square; the front's top edge only a little, to keep room for the destination sign.
struct EndCut {
    float depth, side, top;
};
constexpr EndCut kRearCut{0.14f, 0.14f, 0.14f};
constexpr EndCut kFrontCut{0.12f, 0.12f, 0.05f};

// An end of the body from `inner` (where the body's boxes end) to its face `cut.depth` beyond, towards
// `facing` (+1 the front, -1 the back): the face is the body's section shrunk by the cut at the sides and
// the top, joined to it by sloping faces. `section` is the half width, the bottom and the top; the skirt
// below runs on to the bumper.
void endCap(MeshBuilder& m, const Vec3& section, float inner, const EndCut& cut, float roofBevel,
            float facing) {
    const float x = section.x, lo = section.y, hi = section.z;
    const float fx = x - cut.side, fhi = hi - cut.top, face = inner + facing * cut.depth;
    // The body's corners are bevelled along its length: the rim follows them round.
    const float b = roofBevel;
    const std::vector<Vec3> rim = {{x, lo, inner},      {x, hi - b, inner},  {x - b, hi, inner},
                                   {-x + b, hi, inner}, {-x, hi - b, inner}, {-x, lo, inner}};
    const float fb = b * fx / x;
    const std::vector<Vec3> ring = {{fx, lo, face},        {fx, fhi - fb, face},  {fx - fb, fhi, face},
                                    {-fx + fb, fhi, face}, {-fx, fhi - fb, face}, {-fx, lo, face}};
    // Wound to be seen from outside at either end.
    auto quad = [&](const Vec3& a, const Vec3& b2, const Vec3& c, const Vec3& d) {
        if (facing < 0)
            m.quad(a, b2, c, d);
        else
            m.quad(d, c, b2, a);
    };
    for (size_t i = 0; i + 1 < rim.size(); ++i) quad(rim[i], ring[i], ring[i + 1], rim[i + 1]);
    quad(ring[0], ring[5], ring[4], ring[1]);
    quad(ring[1], ring[4], ring[3], ring[2]);
}

// What the back shows, on a face `face` (its half width, bottom and top) at `z`: a framed rear window
// with a high brake lamp and a route number over it, an engine grille of louvres, a lamp cluster at
// each corner (indicator, tail and brake lamps, each in its own group) and the number plate.
struct RearHeights {
    float windowLow, windowHigh, lamps;
};
void rearFace(MeshBuilder& m, const BusLook& look, const Vec3& face, float z, const RearHeights& h) {
    const float x = face.x, top = face.z, proud = 0.012f;
    auto panel = [&](float x0, float x1, float y0, float y1, float out) {
        m.box({x0, y0, z - out}, {x1, y1, z + 0.01f});
    };
    // The rear window in its rubber frame, short of the roof; a brake lamp and the route number above.
    const float winLo = h.windowLow + 0.12f, winHi = std::min(h.windowHigh, top - 0.24f);
    m.setColor(kTrim);
    panel(-x + 0.16f, x - 0.16f, winLo - 0.05f, winHi + 0.05f, proud);
    m.setColor(kGlass, Glow::Window);
    panel(-x + 0.22f, x - 0.22f, winLo, winHi, 2 * proud);
    m.setColor({0.85f, 0.05f, 0.04f, 1}, Glow::Brake);
    panel(-0.35f, 0.35f, winHi + 0.08f, winHi + 0.14f, 2 * proud);
    m.setColor({0.05f, 0.05f, 0.05f, 1});
    panel(x - 0.75f, x - 0.25f, winHi + 0.07f, top - 0.03f, proud);
    m.setColor({1.0f, 0.62f, 0.1f, 1}, Glow::Sign);
    for (int k = 0; k < 3; ++k)
        panel(x - 0.68f + 0.15f * static_cast<float>(k), x - 0.58f + 0.15f * static_cast<float>(k),
              winHi + 0.1f, top - 0.06f, 2 * proud);

    // The engine's grille between the lamp clusters: a dark frame with louvres across it.
    const float clusterIn = x - 0.42f;
    const float grilleLo = h.lamps + 0.2f, grilleHi = std::min(h.windowLow - 0.1f, grilleLo + 0.55f);
    m.setColor(shade(look.body, 0.55f));
    panel(-clusterIn + 0.12f, clusterIn - 0.12f, grilleLo, grilleHi, proud);
    m.setColor(kTrim);
    for (float y = grilleLo + 0.05f; y + 0.04f < grilleHi; y += 0.09f)
        panel(-clusterIn + 0.16f, clusterIn - 0.16f, y, y + 0.045f, 2.5f * proud);

    // A lamp cluster at each corner: the indicator at the bottom, then the tail and the brake lamp.
    for (float side : {-1.0f, 1.0f}) {
        const float xo = side * (x - 0.04f), xi = side * clusterIn;
        const float a = std::min(xo, xi), b = std::max(xo, xi);
        m.setColor(kTrim);
        panel(a, b, h.lamps - 0.04f, h.lamps + 0.64f, proud);
        m.setColor({1.0f, 0.55f, 0.05f, 1}, side < 0 ? Glow::IndicatorLeft : Glow::IndicatorRight);
        panel(a + 0.03f, b - 0.03f, h.lamps, h.lamps + 0.16f, 2.5f * proud);
        m.setColor({0.7f, 0.06f, 0.05f, 1}, Glow::Tail);
        panel(a + 0.03f, b - 0.03f, h.lamps + 0.2f, h.lamps + 0.38f, 2.5f * proud);
        m.setColor({0.85f, 0.05f, 0.04f, 1}, Glow::Brake);
        panel(a + 0.03f, b - 0.03f, h.lamps + 0.42f, h.lamps + 0.6f, 2.5f * proud);
    }
    // The number plate under the grille, above the bumper.
    m.setColor({0.95f, 0.82f, 0.2f, 1});
    panel(-0.3f, 0.3f, h.lamps - 0.02f, h.lamps + 0.14f, 2 * proud);
    m.setColor(kTrim);
    for (int k = 0; k < 5; ++k)
        panel(-0.22f + 0.09f * static_cast<float>(k), -0.17f + 0.09f * static_cast<float>(k), h.lamps + 0.02f,
              h.lamps + 0.1f, 3 * proud);
}

}  // namespace

std::string BusLook::key() const {
    char text[256];
    std::snprintf(text, sizeof text, "%.2f/%.2f/%.2f/%s/%s/%d/%.2f/%.2f/%.2f/%.2f/%.2f", size.x, size.y,
                  size.z, body.toHex().c_str(), livery.toHex().c_str(), static_cast<int>(style), clearance,
                  frontAxle, rearAxle, wheelRadius, wheelTop);
    return text;
}

Mesh buildWheel(float radius, float width) {
    MeshBuilder m;
    m.setColor(kRubber);
    m.cylinderX({}, radius, width, 16);
    m.setColor(kChrome);
    m.cylinderX({}, radius * 0.62f, width + 0.02f, 12);
    m.setColor(kTrim);
    m.cylinderX({}, radius * 0.22f, width + 0.07f, 8);
    // Five spokes show the wheel turning.
    for (int k = 0; k < 5; ++k) {
        float a = 6.2831853f * static_cast<float>(k) / 5;
        m.setFrame({}, engine::Quat::axisAngle({1, 0, 0}, a * engine::kRadToDeg));
        m.box({-(width + 0.04f) / 2, radius * 0.22f, -0.04f}, {(width + 0.04f) / 2, radius * 0.58f, 0.04f});
    }
    return m.build();
}

BusModel buildBus(const BusLook& look) {
    BusModel out;
    const Proportions p = proportionsOf(look.style);
    const float W = look.size.x, H = look.size.y, L = look.size.z;
    const float x1 = W / 2, z1 = L / 2;
    const float y0 = -H / 2 + look.clearance, y1 = H / 2;
    const float bodyH = y1 - y0;
    const float archTop = std::min(look.wheelTop + 0.1f, y0 + bodyH * 0.4f);
    const float archHalf = look.wheelRadius + 0.16f;
    const float winLo = y0 + bodyH * p.windowBottom, winHi = y0 + bodyH * p.windowTop;
    const Color paint = look.body;
    const Color lower = p.twoTone ? look.livery : paint;
    MeshBuilder m;

    // The skirt below the wheel tops, cut round the arches.
    m.setColor(lower);
    std::vector<std::pair<float, float>> solid;
    float from = -z1;
    for (float axle : {look.rearAxle, look.frontAxle}) {
        if (axle - archHalf > from) solid.push_back({from, axle - archHalf});
        from = axle + archHalf;
    }
    solid.push_back({from, z1});
    for (auto [a, b] : solid) m.box({-x1, y0, a}, {x1, archTop, b}, 0.05f);
    // The chassis between the wheels, seen through the arches.
    m.setColor(kTrim);
    m.box({-x1 + look.wheelRadius * 0.9f, y0 + 0.05f, -z1 + 0.3f},
          {x1 - look.wheelRadius * 0.9f, archTop, z1 - 0.3f});
    // The body above, bevelled along its length; the roof edges too.
    // The body above stops short of each end by the cut that end's edges are rounded off with.
    const float back = -z1 + kRearCut.depth, nose = z1 - kFrontCut.depth;
    m.setColor(paint);
    m.box({-x1, archTop, back}, {x1, winLo, nose}, p.bevel * 0.5f);
    m.box({-x1 + 0.03f, winLo, back}, {x1 - 0.03f, winHi, nose}, 0.04f);
    m.setColor(shade(paint, 1.05f));
    m.box({-x1, winHi, back}, {x1, y1, nose}, p.bevel);
    m.setColor(paint);
    // The roof's bevel as its box cut it (no more than its height allows).
    const float roofBevel = std::min(p.bevel, 0.45f * (y1 - winHi));
    endCap(m, {x1, archTop, y1}, back, kRearCut, roofBevel, -1);
    endCap(m, {x1, archTop, y1}, nose, kFrontCut, roofBevel, 1);
    // What the front face leaves inside its cut edges.
    const float faceX = x1 - kFrontCut.side, faceTop = y1 - kFrontCut.top;

    // The window band: glass on each side, pillars standing proud of it.
    const float glassOut = 0.012f, pillarOut = 0.024f;
    m.setColor(kGlass, Glow::Window);
    float glassFront = z1 - 0.5f, glassBack = -z1 + 0.5f;
    for (float side : {-1.0f, 1.0f}) {
        float x = side * (x1 - 0.03f + glassOut);
        float xi = side * (x1 - 0.2f);
        m.box({std::min(x, xi), winLo + 0.06f, glassBack}, {std::max(x, xi), winHi - 0.04f, glassFront});
    }
    m.setColor(p.continuousGlass ? kTrim : paint);
    int panes = std::max(2, static_cast<int>((glassFront - glassBack) / p.pillarEvery));
    for (int k = 0; k <= panes; ++k) {
        float z = glassBack + (glassFront - glassBack) * static_cast<float>(k) / static_cast<float>(panes);
        float half = (k == 0 || k == panes) ? 0.12f : 0.06f;
        for (float side : {-1.0f, 1.0f}) {
            float x = side * (x1 - 0.03f + pillarOut);
            m.box({std::min(x, side * (x1 - 0.1f)), winLo, z - half},
                  {std::max(x, side * (x1 - 0.1f)), winHi, z + half});
        }
    }
    // Windscreen and rear window, framed.
    const float screenLo = y0 + bodyH * p.windscreenBottom;
    m.setColor(kGlass, Glow::Window);
    m.box({-faceX + 0.04f, screenLo, z1 - 0.2f}, {faceX - 0.04f, winHi, z1 + glassOut});
    m.setColor(kTrim);
    m.box({-0.03f, screenLo, z1 - 0.05f}, {0.03f, winHi, z1 + pillarOut});
    // Destination sign over the windscreen, lit from inside.
    m.setColor({0.05f, 0.05f, 0.05f, 1});
    m.box({-x1 + 0.25f, winHi + 0.04f, z1 - 0.1f}, {x1 - 0.25f, faceTop - 0.03f, z1 + glassOut});
    m.setColor({1.0f, 0.62f, 0.1f, 1}, Glow::Sign);
    const float signMid = (winHi + faceTop) / 2;
    for (int k = 0; k < 7; ++k) {
        float x = -x1 + 0.45f + static_cast<float>(k) * (W - 0.9f) / 7;
        float w = (k == 0) ? 0.07f : 0.12f + 0.06f * static_cast<float>((k * 5) % 3);
        m.box({x, signMid - 0.07f, z1 + glassOut}, {x + w, signMid + 0.07f, z1 + pillarOut});
    }

    // Livery: a band along each side under the windows, and across the front.
    m.setColor(look.livery);
    const float band = bodyH * (look.style == BusStyle::School ? 0.04f : 0.07f);
    const float bandY = winLo - bodyH * 0.08f;
    for (float side : {-1.0f, 1.0f}) {
        float x = side * (x1 + 0.012f);
        m.box({std::min(x, side * (x1 - 0.05f)), bandY - band, -z1 + 0.25f},
              {std::max(x, side * (x1 - 0.05f)), bandY + band, z1 - 0.25f});
        if (look.style == BusStyle::School)
            m.box({std::min(x, side * (x1 - 0.05f)), bandY - band * 5, -z1 + 0.25f},
                  {std::max(x, side * (x1 - 0.05f)), bandY - band * 3, z1 - 0.25f});
    }
    // Across the front it runs under the windscreen, standing proud of the paint.
    m.box({-x1 + 0.3f, screenLo - 0.04f - 2 * band, z1 - 0.05f}, {x1 - 0.3f, screenLo - 0.04f, z1 + 0.02f});
    if (p.roofUnit) {
        m.setColor(shade(paint, 0.85f));
        m.box({-x1 * 0.6f, y1, -z1 * 0.4f}, {x1 * 0.6f, y1 + 0.22f, z1 * 0.1f}, 0.08f);
    }

    // Bumpers, mirrors and number plates.
    m.setColor(kTrim);
    m.box({-x1 - 0.03f, y0, z1 - 0.05f}, {x1 + 0.03f, y0 + 0.32f, z1 + 0.12f}, 0.04f);
    m.box({-x1 - 0.03f, y0, -z1 - 0.12f}, {x1 + 0.03f, y0 + 0.32f, -z1 + 0.05f}, 0.04f);
    for (float side : {-1.0f, 1.0f}) {
        float xa = side * x1, xb = side * (x1 + 0.28f);
        // The arm leaves the side behind the front's cut edge.
        const float arm = nose - 0.04f;
        m.box({std::min(xa, xb), winHi - 0.08f, arm - 0.06f}, {std::max(xa, xb), winHi - 0.03f, arm});
        float xm = side * (x1 + 0.26f), xn = side * (x1 + 0.34f);
        m.box({std::min(xm, xn), winHi - 0.55f, arm - 0.1f}, {std::max(xm, xn), winHi - 0.05f, arm + 0.04f});
    }
    m.setColor({0.92f, 0.92f, 0.86f, 1});
    m.box({-0.3f, y0 + 0.06f, z1 + 0.12f}, {0.3f, y0 + 0.24f, z1 + 0.135f});

    // Lamps: each in its own group, so that it lights when its switch is on.
    const float lampY = y0 + 0.42f;
    for (float side : {-1.0f, 1.0f}) {
        float xo = side * (x1 - 0.12f), xi = side * (x1 - 0.5f);
        m.setColor({0.95f, 0.95f, 0.88f, 1}, Glow::Head);
        m.box({std::min(xo, xi), lampY, z1 - 0.02f}, {std::max(xo, xi), lampY + 0.2f, z1 + 0.03f});
        m.setColor({1.0f, 0.55f, 0.05f, 1}, side < 0 ? Glow::IndicatorLeft : Glow::IndicatorRight);
        float xs = side * (x1 - 0.02f);
        m.box({std::min(xo, xs) - 0.0f, lampY, z1 - 0.02f}, {std::max(xo, xs), lampY + 0.2f, z1 + 0.035f});
        // Side repeaters just behind the front wheels.
        float xr = side * (x1 + 0.015f);
        m.box({std::min(xr, side * (x1 - 0.02f)), archTop + 0.1f, look.frontAxle - archHalf - 0.25f},
              {std::max(xr, side * (x1 - 0.02f)), archTop + 0.2f, look.frontAxle - archHalf - 0.1f});
    }
    rearFace(m, look, {x1 - kRearCut.side, y0, y1 - kRearCut.top}, -z1, {winLo, winHi, lampY});
    out.body = m.build();

    // The door: two glazed leaves in the body's right side at the front axle's far side.
    const float doorHalf = 0.6f;
    const float doorZ = std::min(look.frontAxle - archHalf - 0.75f, z1 - 1.0f - doorHalf);
    // One leaf, drawn twice: the two slide apart along the side when the door opens.
    const float leafHalf = doorHalf / 2 - 0.01f;
    MeshBuilder d;
    d.setColor(shade(paint, 0.8f));
    d.box({-0.03f, y0 + 0.1f, -leafHalf}, {0.03f, winHi - 0.05f, leafHalf});
    d.setColor(kGlass, Glow::Window);
    d.box({0.03f, y0 + 0.5f, -leafHalf + 0.07f}, {0.045f, winHi - 0.15f, leafHalf - 0.07f});
    d.box({-0.045f, y0 + 0.5f, -leafHalf + 0.07f}, {-0.03f, winHi - 0.15f, leafHalf - 0.07f});
    out.door = d.build();
    out.doorCentre = {x1, 0, doorZ};
    out.leafOffset = doorHalf / 2;
    out.doorOpenShift = {0.12f, 0, doorHalf / 2 - 0.05f};

    out.wheel = buildWheel(look.wheelRadius, 0.36f);
    return out;
}

}  // namespace art
