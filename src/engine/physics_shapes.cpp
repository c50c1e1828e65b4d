/*
 * Turns the geometry of one collider into a Bullet shape in world units, with the object's scale
 * worked into its measurements. Boxes, balls and capsules come from their sizes, while a mesh
 * becomes a convex hull for a moving body or a triangle mesh otherwise. The shape is centred on
 * the collider's own centre, so the caller places it.
 */
#include "engine/physics_shapes.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kThinnest = 0.01f;  // Bullet cannot collide a box flatter than its margin

// Used on sizes and scales, so that a mirrored object with a negative scale does not give a shape
// with negative sizes.
Vec3 absolute(const Vec3& v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

float axisValue(const Vec3& v, int axis) {
    return axis == 0 ? v.x : axis == 2 ? v.z : v.y;
}

}  // namespace

BuiltShape buildShape(const ColliderGeometry& g, const Vec3& rawScale, bool movable, std::string& problem) {
    BuiltShape out;
    const Vec3 scale = absolute(rawScale);
    switch (g.kind) {
        case ColliderKind::Box: {
            Vec3 size = absolute({g.size.x * scale.x, g.size.y * scale.y, g.size.z * scale.z});
            // A flat box is thickened: a size of 2 by 1 by 0 becomes 2 by 1 by 0.01, and its
            // margin then drops to 0.0025.
            size = {std::max(size.x, kThinnest), std::max(size.y, kThinnest), std::max(size.z, kThinnest)};
            auto box = std::make_unique<btBoxShape>(toBt(size * 0.5f));
            // A box keeps its margin inside its faces; a thin one needs a thinner margin.
            box->setMargin(std::min<btScalar>(0.04f, std::min({size.x, size.y, size.z}) * 0.25f));
            out.shape = std::move(box);
            out.volume = size.x * size.y * size.z;
            break;
        }
        case ColliderKind::Sphere: {
            // A ball cannot be stretched, so the largest of the three scales decides its radius.
            float r = std::max(std::fabs(g.radius) * std::max({scale.x, scale.y, scale.z}), kThinnest);
            out.shape = std::make_unique<btSphereShape>(r);
            out.volume = 4.18879f * r * r * r;
            break;
        }
        case ColliderKind::Capsule: {
            int axis = std::clamp(g.axis, 0, 2);
            float across = axis == 0   ? std::max(scale.y, scale.z)
                           : axis == 1 ? std::max(scale.x, scale.z)
                                       : std::max(scale.x, scale.y);
            float r = std::max(std::fabs(g.radius) * across, kThinnest);
            // The height includes both round ends, while Bullet wants the straight part alone:
            // height 2 and radius 0.5 give 1. A height below twice the radius gives 0, which
            // leaves a ball.
            float length = std::max(0.0f, std::fabs(g.height) * axisValue(scale, axis) - 2 * r);
            if (axis == 0)
                out.shape = std::make_unique<btCapsuleShapeX>(r, length);
            else if (axis == 2)
                out.shape = std::make_unique<btCapsuleShapeZ>(r, length);
            else
                out.shape = std::make_unique<btCapsuleShape>(r, length);
            out.volume = 3.14159f * r * r * (length + 4.0f / 3.0f * r);
            break;
        }
        case ColliderKind::Mesh: {
            const size_t n = g.vertices.size();
            if (n < 3 || g.triangles.size() < 3) {
                problem = "the mesh has no triangles";
                return out;
            }
            auto scaled = [&](size_t i) {
                const Vec3& v = g.vertices[i];
                return btVector3(v.x * rawScale.x, v.y * rawScale.y, v.z * rawScale.z);
            };
            if (movable) {
                auto hull = std::make_unique<btConvexHullShape>();
                // Passing false puts off the bounds, which are worked out once after the last
                // point.
                for (size_t i = 0; i < n; ++i) hull->addPoint(scaled(i), false);
                hull->recalcLocalAabb();
                btVector3 lo, hi;
                hull->getAabb(btTransform::getIdentity(), lo, hi);
                btVector3 extent = hi - lo;
                // The volume of the bounding box, so an upper estimate for the hull.
                out.volume = static_cast<float>(extent.x() * extent.y() * extent.z());
                out.shape = std::move(hull);
                break;
            }
            auto mesh = std::make_unique<btTriangleMesh>();
            int added = 0;
            // One or two indices left over at the end are ignored: 7 indices give two triangles.
            for (size_t t = 0; t + 2 < g.triangles.size(); t += 3) {
                int a = g.triangles[t], b = g.triangles[t + 1], c = g.triangles[t + 2];
                auto valid = [n](int i) { return i >= 0 && static_cast<size_t>(i) < n; };
                if (!valid(a) || !valid(b) || !valid(c)) {
                    // A bad triangle is skipped and the others still count, so a shape can come
                    // back together with a problem.
                    problem = "triangle " + std::to_string(t / 3) + " names a vertex the mesh does not have";
                    continue;
                }
                mesh->addTriangle(scaled(static_cast<size_t>(a)), scaled(static_cast<size_t>(b)),
                                  scaled(static_cast<size_t>(c)));
                ++added;
            }
            if (added == 0) {
                if (problem.empty()) problem = "the mesh has no triangles";
                return out;
            }
            out.shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
            // The shape reads its triangles from this mesh, so the caller must keep both.
            out.mesh = std::move(mesh);
            break;
        }
    }
    return out;
}

}  // namespace engine
