#pragma once

#include <string_view>

#include "modes/route/route_places.h"

// Where things sit on a route bus and in the level's sound list: the level script addresses them by
// position, the layout puts them there. The bus's children, the sound list and the level count are
// declared once in tools/places/route.json, which the scene generator reads and the build turns into
// route_places.h; `coachline check` reports a bus whose child at a declared place is missing.
namespace route {

// A descendant at any depth: the bus lights, switched on with the engine.
inline constexpr std::string_view kLightsName = "Lights";

// Linear drag of the bus body: what the mode drives with, a brake, and the
// hard stop behind the pause panel.
inline constexpr float kDrivingDrag = 0.01f;
inline constexpr float kBrakeDrag = 10.0f;
inline constexpr float kPauseDrag = 50.0f;

}  // namespace route
