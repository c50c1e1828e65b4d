#pragma once

#include <vector>

#include "art/mesh.h"

namespace art {

// Window rows, a door and a roof ledge on the walls of a house of that size
// (its box centred on the origin); the windows light at night.
Mesh buildHouseFront(const engine::Vec3& size, int seed);
// A tree standing on the origin: broadleaf, conifer or poplar by `seed`.
Mesh buildTree(float height, float crownWidth, int seed);
// Kerbs, pavements and street lamps along both sides of a road strip `width` wide and `length` long
// (along Z); the lamps' heads light at night.
Mesh buildRoadSides(float width, float length);
inline constexpr float kLampSpacing = 30.0f;
inline constexpr float kLampHeight = 6.0f;
// Where along a road strip of that length its street lamps stand (metres from its middle).
std::vector<float> streetLampSpots(float length);
// The pools of light round the feet of a road's street lamps, drawn at night.
Mesh buildLampPools(float width, float length);
// Two ruts along a dirt track `width` wide and `length` long, a shade darker than its `dirt`.
Mesh buildRuts(float width, float length, const engine::Color& dirt);
// A car the size of a traffic box (its bottom on the road, its nose towards +Z) in `paint`: a saloon,
// a hatchback or a van by `shape`, with windows, bumpers, lamps and wheels.
Mesh buildCar(const engine::Vec3& size, const engine::Color& paint, int shape);
// A zebra crossing over a road `width` wide: white bars along the road, `depth` long, side by side
// across it, painted just above the road's surface (its origin), so that they never flicker with it.
Mesh buildZebraCrossing(float width, float depth);
inline constexpr float kZebraBar = 0.5f;    // each bar's width, and the gap between two
inline constexpr float kPaintLift = 0.02f;  // how far the paint stands above the road
// Hills, fields and a fence line round the origin, at a radius of one unit (scaled to the view's reach).
Mesh buildHorizon();

}  // namespace art

namespace art {

enum class Weather { None, Rain, Snow };

// Streaks of rain or flakes of snow filling a column `kWeatherColumn` metres
// across and high, centred on the origin; drawn twice, one above the other,
// and moved down as they fall.
inline constexpr float kWeatherColumn = 24.0f;
Mesh buildPrecipitation(Weather weather);
// A pool of headlight on the road ahead of a vehicle, from its front (at z 0) forwards.
Mesh buildHeadlightPool(float width);

}  // namespace art
