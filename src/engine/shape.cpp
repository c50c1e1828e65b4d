/*
 * Converts shape kinds to and from their text names through one shared table, so both directions
 * agree.
 */
#include "engine/shape.h"

#include <array>
#include <utility>

namespace engine {

namespace {
constexpr std::array<std::pair<ShapeKind, std::string_view>, 7> kNames{{
    {ShapeKind::None, "none"},
    {ShapeKind::Box, "box"},
    {ShapeKind::Cylinder, "cylinder"},
    {ShapeKind::Sphere, "sphere"},
    {ShapeKind::Capsule, "capsule"},
    {ShapeKind::Plane, "plane"},
    {ShapeKind::RoadStrip, "road"},
}};
}

// A kind absent from the table reads as "none".
std::string_view shapeKindName(ShapeKind kind) {
    for (const auto& [k, name] : kNames)
        if (k == kind) return name;
    return "none";
}

// Matching is exact and case-sensitive; on failure out keeps its previous value.
bool parseShapeKind(std::string_view text, ShapeKind& out) {
    for (const auto& [k, name] : kNames)
        if (name == text) {
            out = k;
            return true;
        }
    return false;
}

}  // namespace engine
