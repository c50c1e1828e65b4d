#pragma once

#include <string_view>

#include "engine/math.h"

namespace engine {

enum class ShapeKind { None, Box, Cylinder, Sphere, Capsule, Plane, RoadStrip };

std::string_view shapeKindName(ShapeKind kind);
bool parseShapeKind(std::string_view text, ShapeKind& out);

// The simple geometry an object is drawn with, centred on its transform.
struct Shape {
    ShapeKind kind = ShapeKind::None;
    Vec3 size{1, 1, 1};
    Color color{0.8f, 0.8f, 0.8f, 1};
};

}  // namespace engine
