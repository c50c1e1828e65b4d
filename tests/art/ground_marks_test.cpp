// What the art lays on the ground: zebra crossings on the city roads.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "art/scene_art.h"
#include "engine/scene_manager.h"
#include "menus/menus_fixture.h"
#include "support/engine_fixture.h"
#include "support/test_bus.h"

using namespace engine;

namespace {

class GroundMarksTest : public testing_support::EngineFixture {
  protected:
    // One frame of art for `objects`.
    std::vector<art::Piece> frame(const std::vector<GameObject*>& objects) {
        std::vector<art::Piece> out;
        art.beginFrame(1.0f / 60);
        for (GameObject* o : objects) art.dress(*o, {0, false, {}}, out);
        art.endFrame();
        return out;
    }
    art::SceneArt art;
};

TEST_F(GroundMarksTest, AZebraCrossingIsWhiteBarsAcrossTheRoadJustAboveIt) {
    auto& zebra = make("zebra0_1");
    zebra.transform().localPosition = {3, 0.01f, 40};
    zebra.shape = {ShapeKind::Plane, {9, 0.01f, 3}, {1, 1, 1, 1}};
    ASSERT_EQ(art.roleOf(zebra), art::Role::Dressed);
    auto pieces = frame({&zebra});
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_TRUE(pieces[0].twoSided) << "flat paint casts no shadow";
    const art::Mesh& m = *pieces[0].mesh;
    // Every vertex lies at the paint's lift, inside the road, over the crossing's depth.
    std::vector<float> edges;
    for (size_t v = 0; v < m.vertexCount(); ++v) {
        const float* p = &m.vertices[v * art::Mesh::kFloatsPerVertex];
        EXPECT_NEAR(p[1], art::kPaintLift, 1e-5f);
        EXPECT_LT(std::fabs(p[0]), 4.5f - 0.3f) << "clear of the road's edge lines";
        EXPECT_NEAR(std::fabs(p[2]), 1.5f, 1e-5f);
        edges.push_back(p[0]);
    }
    // Bars of equal width with gaps as wide between them, the road's middle in a gap (the centre line).
    const size_t bars = m.vertexCount() / 4;
    EXPECT_GE(bars, 6u);
    for (size_t b = 0; b < bars; ++b) {
        float x0 = std::min(edges[b * 4], edges[b * 4 + 2]), x1 = std::max(edges[b * 4], edges[b * 4 + 2]);
        EXPECT_NEAR(x1 - x0, art::kZebraBar, 1e-4f);
        EXPECT_FALSE(x0 < 0 && x1 > 0) << "no bar over the centre line";
    }
    // A plane of another name is a plane.
    auto& sheet = make("groundsheet");
    sheet.shape = zebra.shape;
    EXPECT_EQ(art.roleOf(sheet), art::Role::Shape);
}

// The city levels' generators lay crossings on their roads: each on a road strip, across it.
class CityCrossingsTest : public testing_support::MenusFixture {};

TEST_F(CityCrossingsTest, EveryCityLevelHasCrossingsAndEachLiesOnItsRoad) {
    for (const char* scene : {"Gameplay offroad New", "Gameplay2", "GameplayClassic"}) {
        SCOPED_TRACE(scene);
        ASSERT_TRUE(engine.scenes().loadNow(scene));
        std::vector<const GameObject*> zebras, strips;
        SceneManager::forEachObject([&](GameObject& o) {
            if (art::isZebraCrossing(o)) zebras.push_back(&o);
            if (o.shape.kind == ShapeKind::RoadStrip) strips.push_back(&o);
            return true;
        });
        EXPECT_GE(zebras.size(), 10u);
        for (const GameObject* z : zebras) {
            Vec3 p = z->transform().position(), across = z->transform().right();
            bool onARoad = false;
            for (const GameObject* s : strips) {
                // In the strip's frame: within its length, and lying across it (the same heading).
                Vec3 d = s->transform().rotation().inverse() * (p - s->transform().position());
                bool inside = std::fabs(d.x) < 0.5f && std::fabs(d.z) < s->shape.size.z / 2;
                if (inside && std::fabs(across.dot(s->transform().right())) > 0.99f) onARoad = true;
            }
            EXPECT_TRUE(onARoad) << z->name() << " at " << p.x << ", " << p.z;
        }
    }
}

}  // namespace
