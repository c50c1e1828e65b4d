/*
 * Paints the icon from a short list of shapes, so it can be made at any size without an image
 * file. iconPixels maps each pixel's centre onto the 256-unit tile and asks colourAt for its
 * colour; setWindowIcon wraps the result in an SDL surface and hands it to the window. Each pixel
 * takes one sample, so edges are hard and alpha is either 0 or 255.
 */
#include "app/window/window_icon.h"

#include <algorithm>
#include <cmath>

namespace app::window {

namespace {

struct Rgba {
    std::uint8_t r, g, b, a;
};

// The shapes of desktop/coachline.svg on its 256-unit tile, painted in order.
struct Box {
    float x, y, w, h;
    Rgba colour;
};
struct Disc {
    float cx, cy, radius;
    Rgba colour;
};

constexpr Rgba kSky{0x2f, 0x6f, 0xb3, 255}, kRoad{0x3b, 0x3f, 0x46, 255}, kPaint{0xf2, 0xd2, 0x4b, 255},
    kBody{0xf7, 0xb7, 0x33, 255}, kGlass{0xcf, 0xe8, 0xff, 255}, kStripe{0xd9, 0x82, 0x2b, 255},
    kTyre{0x1d, 0x1f, 0x23, 255}, kHub{0x9a, 0xa3, 0xad, 255};

const Box kBoxes[] = {{8, 168, 240, 80, kRoad},  {28, 204, 40, 8, kPaint},  {108, 204, 40, 8, kPaint},
                      {188, 204, 40, 8, kPaint}, {36, 72, 184, 104, kBody}, {52, 88, 40, 36, kGlass},
                      {100, 88, 40, 36, kGlass}, {148, 88, 56, 36, kGlass}, {36, 140, 184, 8, kStripe}};
const Disc kDiscs[] = {{80, 178, 18, kTyre}, {80, 178, 7, kHub}, {176, 178, 18, kTyre}, {176, 178, 7, kHub}};

// The tile's rounded corners (radius 48 on the 8 … 248 square).
bool onTile(float x, float y) {
    constexpr float lo = 8, hi = 248, r = 48;
    if (x < lo || x >= hi || y < lo || y >= hi) return false;
    // The nearest point of the inner square from 56 to 200: only in the corners do both
    // coordinates differ from it. At (10, 10) it is (56, 56), and 46 * 46 * 2 = 4232 exceeds 48 *
    // 48 = 2304, so the point is off the tile.
    float cx = std::clamp(x, lo + r, hi - r), cy = std::clamp(y, lo + r, hi - r);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

Rgba colourAt(float x, float y) {
    if (!onTile(x, y)) return {0, 0, 0, 0};
    Rgba c = kSky;
    // The last shape that holds the point wins, so the order of the arrays is the painting order;
    // discs come after boxes to put the wheels over the body.
    for (const Box& b : kBoxes)
        if (x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h) c = b.colour;
    for (const Disc& d : kDiscs)
        if ((x - d.cx) * (x - d.cx) + (y - d.cy) * (y - d.cy) <= d.radius * d.radius) c = d.colour;
    return c;
}

}  // namespace

std::vector<std::uint8_t> iconPixels(int size) {
    std::vector<std::uint8_t> out;
    if (size <= 0) return out;
    out.reserve(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
    // At size 64 a pixel spans 4 units, and the first one is sampled at (2, 2), off the tile.
    const float unit = 256.0f / static_cast<float>(size);
    for (int row = 0; row < size; ++row)
        for (int col = 0; col < size; ++col) {
            Rgba c =
                colourAt((static_cast<float>(col) + 0.5f) * unit, (static_cast<float>(row) + 0.5f) * unit);
            out.insert(out.end(), {c.r, c.g, c.b, c.a});
        }
    return out;
}

void setWindowIcon(SDL_Window* window) {
    if (!window) return;
    constexpr int kSize = 64;
    std::vector<std::uint8_t> pixels = iconPixels(kSize);
    // The surface borrows the pixel buffer, so the vector must live until the surface is freed.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kSize, kSize, 32, kSize * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    SDL_SetWindowIcon(window, surface);  // SDL keeps its own copy
    SDL_FreeSurface(surface);
}

}  // namespace app::window
