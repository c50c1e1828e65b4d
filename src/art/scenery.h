#pragma once

#include "art/mesh.h"

namespace art {

// Window rows, a door and a roof ledge on the walls of a house of that size
// (its box centred on the origin); the windows light at night.
Mesh buildHouseFront(const engine::Vec3& size, int seed);
// A tree standing on the origin: broadleaf, conifer or poplar by `seed`.
Mesh buildTree(float height, float crownWidth, int seed);
// Kerbs and pavements along both sides of a road strip `width` wide and `length` long (along Z).
Mesh buildRoadSides(float width, float length);
// Hills, fields and a fence line round the origin, at a radius of one unit (scaled to the view's reach).
Mesh buildHorizon();

}  // namespace art
