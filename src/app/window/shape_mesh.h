#pragma once

#include <cstdint>
#include <vector>

#include "engine/shape.h"

namespace app::window {

// Triangles of one shape kind inside the unit box (-0.5 … 0.5 on each axis),
// wound counter-clockwise seen from outside; the object's shape size scales
// them to its bounding box. Cylinders and capsules stand along Y; planes and
// road strips lie flat in X and Z, facing up.
struct MeshData {
    std::vector<float> vertices;  // position x y z, normal x y z
    std::vector<uint32_t> indices;
    static constexpr int kFloatsPerVertex = 6;
    size_t vertexCount() const { return vertices.size() / kFloatsPerVertex; }
};

// Round shapes come in two levels of detail: near ones smooth, far ones with
// fewer triangles, which a software renderer sets up one by one.
enum class MeshDetail { Near, Far };

// A capsule's ends stay round only for the proportions it was built for:
// `heightOverWidth` is its size's height divided by its width (at least 1).
MeshData buildShapeMesh(engine::ShapeKind kind, float heightOverWidth = 2.0f,
                        MeshDetail detail = MeshDetail::Near);

}  // namespace app::window
