#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "art/scene_art.h"
#include "engine/animator.h"
#include "engine/colliders.h"
#include "menus/menus_fixture.h"
#include "support/engine_fixture.h"
#include "support/test_bus.h"

using namespace engine;
using testing_support::EngineFixture;

namespace {

// A driving bus as the levels build one: wheels on the vehicle, a body box with its window band.
class BusArtTest : public EngineFixture {
  protected:
    BusArtTest() {
        testing_support::makeGround(engine.scenes().active());
        auto& root = make("Players0");
        bus = testing_support::makeBus(root);
        root.add<Animator>();
        auto& b = make("bus0body");
        b.setParent(&root);
        b.transform().localPosition = {0, 1.9f, 0};
        b.shape = {ShapeKind::Box, {2.5f, 2.6f, 11}, {0.9f, 0.7f, 0.1f, 1}};
        auto& windows = make("bus0windows");
        windows.setParent(&b);
        windows.shape = {ShapeKind::Box, {2.55f, 0.9f, 9.5f}, {0.1f, 0.1f, 0.1f, 1}};
        auto& lights = make("Lights");
        lights.setParent(&b);
        lights.setActive(false);
        body = &b;
        stepSeconds(1);
    }
    std::vector<art::Piece> dressed(const GameObject& o, float time = 0) {
        std::vector<art::Piece> out;
        art.beginFrame(1.0f / 60);
        art.dress(o, {time, false, {}}, out);
        art.endFrame();
        return out;
    }
    float glow(art::Glow g, float time = 0) { return dressed(*body, time)[0].glow[static_cast<size_t>(g)]; }

    testing_support::TestBus bus;
    GameObject* body = nullptr;
    art::SceneArt art;
};

TEST_F(BusArtTest, EveryWheelIsDrawnWhereItsColliderIsAndTurnsWithIt) {
    for (auto* w : bus.wheels) w->object().shape = {ShapeKind::Cylinder, {1, 0.4f, 1}, {}};
    // Steer the front axle and drive: the wheels spin and turn.
    for (auto* w : bus.wheels) {
        if (w->object().transform().localPosition.z > 0) w->steerAngle = 20;
        w->motorTorque = 4000;
    }
    stepSeconds(0.5);
    for (auto* w : bus.wheels) {
        ASSERT_EQ(art.roleOf(w->object()), art::Role::Dressed);
        auto pieces = dressed(w->object());
        ASSERT_EQ(pieces.size(), 1u);
        Vec3 position;
        Quat rotation;
        w->getWorldPose(position, rotation);
        EXPECT_LT(Vec3::distance(pieces[0].position, position), 1e-4f);
        Vec3 axle = pieces[0].rotation * Vec3{1, 0, 0}, expected = rotation * Vec3{1, 0, 0};
        EXPECT_GT(axle.dot(expected), 0.9999f);
        Vec3 spoke = pieces[0].rotation * Vec3{0, 1, 0}, expectedSpoke = rotation * Vec3{0, 1, 0};
        EXPECT_GT(spoke.dot(expectedSpoke), 0.9999f);
        // The tyre's radius is the collider's.
        const art::Mesh& m = *pieces[0].mesh;
        EXPECT_NEAR((m.boundsMax.y - m.boundsMin.y) / 2, w->radius, 0.01f);
    }
    // The bus body draws no wheels of its own where it has colliders.
    for (const auto& p : dressed(*body)) EXPECT_NE(p.mesh, &art.busModel(art::SceneArt::lookOf(*body)).wheel);
}

TEST_F(BusArtTest, LampsFollowTheirSwitches) {
    EXPECT_EQ(glow(art::Glow::Head), 0);
    EXPECT_EQ(glow(art::Glow::Brake), 0);
    find("Lights")->setActive(true);
    EXPECT_EQ(glow(art::Glow::Head), 1);
    EXPECT_GT(glow(art::Glow::Tail), 0);
    find("Lights")->setActive(false);
    // At night the headlights are on whatever the button says.
    std::vector<art::Piece> out;
    art.dress(*body, {0, true, {}}, out);
    EXPECT_EQ(out[0].glow[static_cast<size_t>(art::Glow::Head)], 1);

    for (auto* w : bus.wheels) w->brakeTorque = 5000;
    EXPECT_EQ(glow(art::Glow::Brake), 1);
    for (auto* w : bus.wheels) w->brakeTorque = 0;
    EXPECT_EQ(glow(art::Glow::Brake), 0);

    auto animator = bus.object->get<Animator>();
    animator->setBool("indicator left", true);
    // It blinks: lit for part of each beat, dark for the rest; the other side stays dark.
    EXPECT_EQ(glow(art::Glow::IndicatorLeft, 0.1f), 1);
    EXPECT_EQ(glow(art::Glow::IndicatorLeft, 0.6f), 0);
    EXPECT_EQ(glow(art::Glow::IndicatorRight, 0.1f), 0);
    animator->setBool("indicator left", false);
    EXPECT_EQ(glow(art::Glow::IndicatorLeft, 0.1f), 0);
}

TEST_F(BusArtTest, TheDoorOpensWithTheAnimatorAndClosesAgain) {
    auto leaves = [&] {
        std::vector<Vec3> at;
        for (const auto& p : dressed(*body))
            if (p.mesh == &art.busModel(art::SceneArt::lookOf(*body)).door) at.push_back(p.position);
        return at;
    };
    auto closed = leaves();
    ASSERT_EQ(closed.size(), 2u);
    bus.object->get<Animator>()->setBool("open", true);
    for (int i = 0; i < 60; ++i) leaves();
    auto open = leaves();
    // Each leaf has slid along the side, away from the other.
    EXPECT_GT(Vec3::distance(open[0], open[1]), Vec3::distance(closed[0], closed[1]) + 0.4f);
    bus.object->get<Animator>()->setBool("open", false);
    for (int i = 0; i < 60; ++i) leaves();
    EXPECT_LT(Vec3::distance(leaves()[0], closed[0]), 1e-3f);
}

TEST_F(BusArtTest, AShowBusStandsOnItsOwnWheelsAtTheBottomOfItsBox) {
    auto& show = make("Vehicle1");
    show.transform().localPosition = {20, 1.4f, 0};
    show.shape = {ShapeKind::Box, {2.6f, 2.8f, 10}, {0.8f, 0.1f, 0.1f, 1}};
    auto& windows = make("Vehicle1Windows");
    windows.setParent(&show);
    windows.shape = {ShapeKind::Box, {2.65f, 0.9f, 9.2f}, {}};
    auto& oldWheel = make("Vehicle1Wheel0");
    oldWheel.setParent(&show);
    oldWheel.shape = {ShapeKind::Cylinder, {1.1f, 0.5f, 1.1f}, {}};
    EXPECT_EQ(art.roleOf(oldWheel), art::Role::Hidden);
    EXPECT_EQ(art.roleOf(windows), art::Role::Hidden);
    int wheels = 0;
    const art::BusModel& model = art.busModel(art::SceneArt::lookOf(show));
    for (const auto& p : dressed(show)) {
        if (p.mesh != &model.wheel) continue;
        ++wheels;
        EXPECT_NEAR(p.position.y - (p.mesh->boundsMax.y - p.mesh->boundsMin.y) / 2, 0.0f, 0.01f);
    }
    EXPECT_EQ(wheels, 4);
    // Two buses of the fleet look different.
    EXPECT_NE(art::SceneArt::lookOf(show).key(), art::SceneArt::lookOf(*body).key());
}

class ZoneArtTest : public EngineFixture {};

TEST_F(ZoneArtTest, TriggerZonesAreHiddenAndTheLevelsMarkersShown) {
    struct Case {
        const char* name;
        bool trigger;
        art::Role role;
    } cases[] = {
        {"zone0_0_seatbelt", true, art::Role::Hidden}, {"failzone2_0", true, art::Role::Hidden},
        {"bustrigger0", true, art::Role::Hidden},      {"destination0", true, art::Role::Shape},
        {"checkpoint0_0zone", true, art::Role::Shape}, {"pickzone1", true, art::Role::Shape},
        {"water0_0", true, art::Role::Shape},          {"zone0_0_seatbelt", false, art::Role::Shape},
    };
    art::SceneArt art;
    for (const Case& c : cases) {
        auto& o = make(c.name);
        o.shape = {ShapeKind::Box, {4, 4, 4}, {1, 1, 1, 0.3f}};
        o.add<BoxCollider>().isTrigger = c.trigger;
        EXPECT_EQ(art.roleOf(o), c.role) << c.name << (c.trigger ? " (trigger)" : "");
    }
}

// Every scene of the game, dressed: its models build within a vertex budget.
class SceneModelsTest : public testing_support::MenusFixture {};

TEST_F(SceneModelsTest, EveryScenesModelsBuildWithinTheirBudget) {
    for (const char* scene : {"Garage", "GarageOffroad", "Gameplay2", "GameplayClassic", "GameplayOffroad",
                              "Gameplay offroad New", "GameplayRace", "Gameplayparking", "MainMenu"}) {
        ASSERT_TRUE(engine.scenes().loadNow(scene)) << scene;
        art::SceneArt art;
        std::vector<art::Piece> pieces;
        size_t vertices = 0, models = 0;
        art.beginFrame(1.0f / 60);
        SceneManager::forEachObject([&](GameObject& o) {
            // Inactive ones too: every bus of the fleet may be shown.
            if (art.roleOf(o) == art::Role::Dressed) art.dress(o, {}, pieces);
            return true;
        });
        art.endFrame();
        for (const auto& p : pieces) {
            vertices += p.mesh->vertexCount();
            ++models;
        }
        vertices += art.crowd().vertexCount();
        SCOPED_TRACE(scene);
        EXPECT_LT(vertices, 400000u);
        for (const auto& p : pieces) EXPECT_LT(p.mesh->vertexCount(), 12000u);
    }
}

}  // namespace
