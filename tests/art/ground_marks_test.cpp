// What the art lays on the ground: zebra crossings on the city roads and the soft shadows things
// stand on where the sun casts none.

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
    // One frame of art for `objects`, with or without contact shadows.
    std::vector<art::Piece> frame(const std::vector<GameObject*>& objects, bool shadows,
                                  std::function<bool(const Vec3&, float)> inView = {}) {
        std::vector<art::Piece> out;
        art.beginFrame(1.0f / 60);
        for (GameObject* o : objects) art.dress(*o, {0, false, inView, shadows}, out);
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
    auto pieces = frame({&zebra}, false);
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

TEST_F(GroundMarksTest, VehiclesAndSheltersStandOnSoftShadowsOnlyWhenAskedFor) {
    testing_support::makeGround(engine.scenes().active());
    auto& root = make("Players0");
    auto bus = testing_support::makeBus(root);
    auto& body = make("bus0body");
    body.setParent(&root);
    body.transform().localPosition = {0, 1.9f, 0};
    body.shape = {ShapeKind::Box, {2.5f, 2.6f, 11}, {0.9f, 0.7f, 0.1f, 1}};
    make("bus0windows").setParent(&body);
    find("bus0windows")->shape = {ShapeKind::Box, {2.55f, 0.9f, 9.5f}, {}};
    auto& car = make("trafficcar1");
    car.transform().localPosition = {20, 0.75f, 0};
    car.shape = {ShapeKind::Box, {1.9f, 1.5f, 4.4f}, {0.6f, 0.2f, 0.15f, 1}};
    auto& shelter = make("busstop0");
    shelter.transform().localPosition = {-20, 0, 0};
    auto& roof = make("busstop0roof");
    roof.setParent(&shelter);
    roof.transform().localPosition = {0, 2.8f, 0};
    roof.shape = {ShapeKind::Box, {2.4f, 0.2f, 6}, {}};
    make("busstop0back").setParent(&shelter);
    EXPECT_EQ(art.roleOf(shelter), art::Role::Decorated) << "its own shapes are drawn as they are";
    stepSeconds(1);
    struct Case {
        const char* what;
        GameObject* object;
        float ground, least, most;  // the patch's height and how far it reaches along X (across a bus)
    } cases[] = {
        {"the bus", &body, 0, 1.25f, 2.5f},
        {"a car", &car, 0, 0.95f, 2},
        {"a shelter", &shelter, 0, 1.2f, 2.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frame({c.object}, true);
        const art::ShadowMesh& s = art.contactShadows();
        ASSERT_FALSE(s.empty());
        float low = 1e9f, high = -1e9f, left = 1e9f, right = -1e9f, darkest = 0, faintest = 1;
        Vec3 at = c.object->transform().position();
        for (size_t v = 0; v < s.vertexCount(); ++v) {
            const float* p = &s.vertices[v * art::ShadowMesh::kFloatsPerVertex];
            low = std::min(low, p[1]), high = std::max(high, p[1]);
            left = std::min(left, p[0] - at.x), right = std::max(right, p[0] - at.x);
            darkest = std::max(darkest, p[3]), faintest = std::min(faintest, p[3]);
        }
        // Flat on the ground, just above it (the bus's wheels hang a little as its springs settle).
        EXPECT_NEAR(low, c.ground + art::kShadowLift, 0.25f);
        EXPECT_LT(high - low, 0.05f);
        EXPECT_GE(std::min(-left, right), c.least) << "reaches past the footprint";
        EXPECT_LE(std::max(-left, right), c.most);
        EXPECT_GT(darkest, 0.5f);
        EXPECT_LE(darkest, 1.0f);
        EXPECT_EQ(faintest, 0) << "its rim fades out";
    }
    frame({&body, &car, &shelter}, false);
    EXPECT_TRUE(art.contactShadows().empty()) << "where the sun's shadows are drawn";
    frame({&body, &car, &shelter}, true, [](const Vec3&, float) { return false; });
    EXPECT_TRUE(art.contactShadows().empty()) << "none out of view";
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
