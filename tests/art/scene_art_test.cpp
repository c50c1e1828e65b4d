/*
 * Checks how game objects become drawable pieces: roleOf decides how an object is treated, and
 * dress appends the pieces (mesh, pose, glow, alpha) that show it. Most tests build a few objects
 * in an engine fixture, dress them and compare the pieces with the collider, switch or box they
 * came from. Others read generated bus meshes, lamp spots and grain textures directly, and one
 * loads whole scenes and adds up vertices. A test keeps one SceneArt across its calls, since the
 * door's slide builds up from frame to frame and models are recognised by the address of their
 * mesh.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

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
    // The ground is made before the bus, and the second of stepping at the end lets the physics
    // run before a test reads a wheel's pose. The body hangs on the vehicle's root, and the
    // windows and lights hang on the body.
    BusArtTest() {
        testing_support::makeGround(engine.scenes().active());
        auto& root = make("Players0");
        bus = testing_support::makeBus(root);
        root.add<Animator>();
        auto& b = make("bus0body");
        b.setParent(&root);
        b.transform().localPosition = {0, 1.9f, 0};
        // The box is 2.6 high and centred 1.9 above the root, so it spans 0.6 to 3.2 there.
        b.shape = {ShapeKind::Box, {2.5f, 2.6f, 11}, {0.9f, 0.7f, 0.1f, 1}};
        auto& windows = make("bus0windows");
        windows.setParent(&b);
        windows.shape = {ShapeKind::Box, {2.55f, 0.9f, 9.5f}, {0.1f, 0.1f, 0.1f, 1}};
        auto& lights = make("Lights");
        lights.setParent(&b);
        // Off from the start, so the headlights are dark by day until a test switches this object
        // on.
        lights.setActive(false);
        body = &b;
        stepSeconds(1);
    }
    // Dresses one object as a frame of its own, in daylight (darkness 0). Each call therefore
    // moves animated parts on by 1/60 s, whatever time is passed; the time argument only sets the
    // moment given to dress.
    std::vector<art::Piece> dressed(const GameObject& o, float time = 0) {
        std::vector<art::Piece> out;
        art.beginFrame(1.0f / 60);
        art.dress(o, {time, 0.0f, {}}, out);
        art.endFrame();
        return out;
    }
    // Reads the lamp value from the body's first piece, so that piece has to be the one carrying
    // the lamps. The index is not checked, and the body must yield at least one piece.
    float glow(art::Glow g, float time = 0) { return dressed(*body, time)[0].glow[static_cast<size_t>(g)]; }

    testing_support::TestBus bus;
    GameObject* body = nullptr;
    art::SceneArt art;
};

TEST_F(BusArtTest, EveryWheelIsDrawnWhereItsColliderIsAndTurnsWithIt) {
    for (auto* w : bus.wheels) w->object().shape = {ShapeKind::Cylinder, {1, 0.4f, 1}, {}};
    // Steer the front axle and drive: the wheels spin and turn.
    for (auto* w : bus.wheels) {
        // Positive local z is the front of the bus, so only the front axle is steered while every
        // wheel is driven.
        if (w->object().transform().localPosition.z > 0) w->steerAngle = 20;
        w->motorTorque = 4000;
    }
    // Half a second under torque moves the wheels away from their rest pose; without it a piece
    // that ignored steering and spin could still match.
    stepSeconds(0.5);
    for (auto* w : bus.wheels) {
        ASSERT_EQ(art.roleOf(w->object()), art::Role::Dressed);
        auto pieces = dressed(w->object());
        ASSERT_EQ(pieces.size(), 1u);
        Vec3 position;
        Quat rotation;
        w->getWorldPose(position, rotation);
        EXPECT_LT(Vec3::distance(pieces[0].position, position), 1e-4f);
        // Two directions are needed because spinning a wheel leaves its axle where it was: the x
        // axis shows the steering and the y axis, a spoke, shows the spin. The dot product of unit
        // vectors is the cosine of the angle between them, so 0.9999 allows about 0.8 degrees.
        Vec3 axle = pieces[0].rotation * Vec3{1, 0, 0}, expected = rotation * Vec3{1, 0, 0};
        EXPECT_GT(axle.dot(expected), 0.9999f);
        Vec3 spoke = pieces[0].rotation * Vec3{0, 1, 0}, expectedSpoke = rotation * Vec3{0, 1, 0};
        EXPECT_GT(spoke.dot(expectedSpoke), 0.9999f);
        // The tyre's radius is the collider's.
        const art::Mesh& m = *pieces[0].mesh;
        // Half the mesh's height is the radius drawn, and it may differ from the collider's by 1
        // cm at most.
        EXPECT_NEAR((m.boundsMax.y - m.boundsMin.y) / 2, w->radius, 0.01f);
    }
    // The bus body draws no wheels of its own where it has colliders.
    for (const auto& p : dressed(*body)) EXPECT_NE(p.mesh, &art.busModel(art::SceneArt::lookOf(*body)).wheel);
    // Boxes the vehicle carries for a board and mirrors would lie over the model's own; a roof sign would
    // not.
    for (auto [name, role] : {std::pair{"bus0board", art::Role::Hidden},
                              {"bus0mirrors", art::Role::Hidden},
                              {"bus0roofsign", art::Role::Dressed}}) {
        // All three parts get the same box and the same parent, so only the name can account for
        // the different roles.
        auto& part = make(name);
        part.setParent(bus.object);
        part.shape = {ShapeKind::Box, {2, 0.4f, 0.1f}, {0.1f, 0.1f, 0.1f, 1}};
        EXPECT_EQ(art.roleOf(part), role) << name;
    }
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
    // Calls dress directly because the helper fixes darkness at 0, and here it has to be 1. The
    // lights object is off again by now, so the darkness alone must light the lamps.
    art.dress(*body, {0, 1.0f, {}}, out);
    EXPECT_EQ(out[0].glow[static_cast<size_t>(art::Glow::Head)], 1);

    // The brake lamps follow the torque set on the wheel colliders straight away; no physics step
    // runs between setting it and reading the glow.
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

// Each style of bus, built with the default look otherwise.
void forEveryStyle(const std::function<void(const art::BusLook&, const art::Mesh&)>& check) {
    for (art::BusStyle style :
         {art::BusStyle::City, art::BusStyle::Coach, art::BusStyle::School, art::BusStyle::Shuttle}) {
        // Puts the style's number into the message of a failure inside the check, which otherwise
        // would not say which bus failed.
        SCOPED_TRACE(static_cast<int>(style));
        art::BusLook look;
        look.style = style;
        // The look is a local of this loop and is handed over by reference, so a check must finish
        // with it before returning.
        check(look, art::buildBus(look).body);
    }
}

TEST(BusModelTest, EveryStyleHasARearWithItsLampsWindowGrilleAndPlate) {
    forEveryStyle([](const art::BusLook& look, const art::Mesh& body) {
        // The mesh is centred on its origin and faces positive z. A bus 11 long would have its
        // back face at z = -5.5.
        const float back = -look.size.z / 2, top = look.size.y / 2, side = look.size.x / 2;
        std::set<int> groups;
        bool plate = false, leftOnLeft = true, rightOnRight = true;
        // Starts far below the mesh so that the first vertex found replaces it. With no vertex at
        // the back it would stay there and pass the height check, but the lamp group checks would
        // then fail.
        float faceTop = -1e9f;
        for (size_t v = 0; v < body.vertexCount(); ++v) {
            // Of each vertex's floats, 0 to 2 are read here as the position, 6 to 8 as the colour
            // and 9 as the lamp group.
            const float* p = &body.vertices[v * art::Mesh::kFloatsPerVertex];
            if (p[2] > back + 0.001f) continue;  // on or behind the back face
            // The group is stored as a float. Adding a half before the cast rounds it to the
            // nearest whole number, so 2.9999 gives 3 where a bare cast would give 2.
            auto glow = static_cast<art::Glow>(static_cast<int>(p[9] + 0.5f));
            groups.insert(static_cast<int>(glow));
            // Reads as "if this is a left indicator, it lies left of the middle". One vertex on
            // the wrong side clears the flag for good, and so would one exactly at x = 0.
            leftOnLeft &= glow != art::Glow::IndicatorLeft || p[0] < 0;
            rightOnRight &= glow != art::Glow::IndicatorRight || p[0] > 0;
            // The plate has no lamp group of its own, so it is recognised by its yellow: strong
            // red and green with little blue. One such vertex is enough.
            plate |= p[6] > 0.9f && p[7] > 0.75f && p[8] < 0.3f;
            faceTop = std::max(faceTop, p[1]);
            // Parts at the back may stand out past the side by up to 4 cm.
            EXPECT_LE(std::fabs(p[0]), side + 0.04f);
        }
        for (art::Glow g : {art::Glow::Tail, art::Glow::Brake, art::Glow::IndicatorLeft,
                            art::Glow::IndicatorRight, art::Glow::Window})
            EXPECT_TRUE(groups.count(static_cast<int>(g)))
                << "lamp group " << static_cast<int>(g) << " at the back";
        EXPECT_TRUE(leftOnLeft && rightOnRight) << "each indicator on its own side";
        EXPECT_TRUE(plate) << "a number plate";
        EXPECT_LT(faceTop, top - 0.1f) << "the back's top edge is cut back, not a box's corner";
    });
}

TEST(BusModelTest, EveryStylesFrontHasItsCornersCutBackAboveTheBumper) {
    forEveryStyle([](const art::BusLook& look, const art::Mesh& body) {
        const float front = look.size.z / 2, side = look.size.x / 2, top = look.size.y / 2;
        // Above the skirt (which runs on to the bumper), and off the mirrors' arms.
        const float low = look.wheelTop + 0.2f;
        float widest = 0, highest = -1e9f;
        for (size_t v = 0; v < body.vertexCount(); ++v) {
            const float* p = &body.vertices[v * art::Mesh::kFloatsPerVertex];
            // Vertices beyond the side are left out here as well, which drops whatever sticks out
            // past the body. The height is taken from all that remain, the width only from those
            // above the skirt line.
            if (p[2] < front - 0.001f || std::fabs(p[0]) > side) continue;  // on or ahead of the front face
            highest = std::max(highest, p[1]);
            if (p[1] > low) widest = std::max(widest, std::fabs(p[0]));
        }
        // Together with the next check this leaves a narrow band. On a bus 2.5 wide the side is at
        // 1.25, so the widest front vertex must lie between 0.95 and 1.2. If no vertex were found,
        // widest would stay 0 and fail here.
        EXPECT_GT(widest, side - 0.3f) << "the windscreen fills the front";
        EXPECT_LT(widest, side - 0.05f) << "the front's side edges are cut back, not a box's corners";
        EXPECT_LT(highest, top - 0.02f) << "and its top edge";
    });
}

TEST_F(BusArtTest, TheDoorOpensWithTheAnimatorAndClosesAgain) {
    // Collects the door leaves' positions, telling them from other pieces by the address of the
    // door mesh; busModel must hand back the same stored model for the same look. Each call also
    // advances the door by one frame.
    auto leaves = [&] {
        std::vector<Vec3> at;
        for (const auto& p : dressed(*body))
            if (p.mesh == &art.busModel(art::SceneArt::lookOf(*body)).door) at.push_back(p.position);
        return at;
    };
    auto closed = leaves();
    ASSERT_EQ(closed.size(), 2u);
    bus.object->get<Animator>()->setBool("open", true);
    // Called for its side effect: sixty frames of 1/60 s give the door one second to slide, and
    // the positions are dropped.
    for (int i = 0; i < 60; ++i) leaves();
    auto open = leaves();
    // Each leaf has slid along the side, away from the other.
    EXPECT_GT(Vec3::distance(open[0], open[1]), Vec3::distance(closed[0], closed[1]) + 0.4f);
    bus.object->get<Animator>()->setBool("open", false);
    for (int i = 0; i < 60; ++i) leaves();
    // After another second the leaf must be back within 1 mm of where it began. Comparing by index
    // relies on the leaves coming out in the same order each time.
    EXPECT_LT(Vec3::distance(leaves()[0], closed[0]), 1e-3f);
}

TEST_F(BusArtTest, AShowBusStandsOnItsOwnWheelsAtTheBottomOfItsBox) {
    auto& show = make("Vehicle1");
    // The centre is at 1.4 and the box is 2.8 high, so its bottom lies at y = 0, which is where
    // the wheels must touch.
    show.transform().localPosition = {20, 1.4f, 0};
    show.shape = {ShapeKind::Box, {2.6f, 2.8f, 10}, {0.8f, 0.1f, 0.1f, 1}};
    auto& windows = make("Vehicle1Windows");
    windows.setParent(&show);
    windows.shape = {ShapeKind::Box, {2.65f, 0.9f, 9.2f}, {}};
    auto& oldWheel = make("Vehicle1Wheel0");
    oldWheel.setParent(&show);
    oldWheel.shape = {ShapeKind::Cylinder, {1.1f, 0.5f, 1.1f}, {}};
    // The wheel and window shapes of a show bus are hidden because the bus model brings its own.
    // On the driving bus it is the other way round: its wheel objects are dressed and the body
    // leaves its wheels out.
    EXPECT_EQ(art.roleOf(oldWheel), art::Role::Hidden);
    EXPECT_EQ(art.roleOf(windows), art::Role::Hidden);
    int wheels = 0;
    // The reference is held while the bus is dressed, and piece meshes are compared with it by
    // address, so the model must not move in the meantime.
    const art::BusModel& model = art.busModel(art::SceneArt::lookOf(show));
    for (const auto& p : dressed(show)) {
        if (p.mesh != &model.wheel) continue;
        ++wheels;
        // The height of the wheel's centre less half the mesh's height is the wheel's lowest
        // point, which should be the ground at 0.
        EXPECT_NEAR(p.position.y - (p.mesh->boundsMax.y - p.mesh->boundsMin.y) / 2, 0.0f, 0.01f);
    }
    EXPECT_EQ(wheels, 4);
    // Two buses of the fleet look different.
    EXPECT_NE(art::SceneArt::lookOf(show).key(), art::SceneArt::lookOf(*body).key());
}

class ZoneArtTest : public EngineFixture {};

TEST_F(ZoneArtTest, TriggerZonesAreHiddenAndTheLevelsMarkersShown) {
    // The last row repeats the first row's name without the trigger and expects a visible shape,
    // so the name alone must not hide an object.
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

class StreetArtTest : public EngineFixture {};

TEST_F(StreetArtTest, StreetLampsStandAlongPavedRoadsAndLightPoolsOnlyInTheDark) {
    auto& road = make("road0");
    road.shape = {ShapeKind::RoadStrip, {8, 0.1f, 120}, {0.2f, 0.2f, 0.2f, 1}};
    auto& track = make("track0");
    // The same strip as the road in kind and size; its name and brown colour are what set it apart
    // as a dirt track.
    track.shape = {ShapeKind::RoadStrip, {8, 0.1f, 120}, {0.5f, 0.35f, 0.2f, 1}};
    art::SceneArt art;
    auto dress = [&](const GameObject& o, float darkness) {
        std::vector<art::Piece> out;
        art.beginFrame(1.0f / 60);
        art.dress(o, {0, darkness, {}}, out);
        art.endFrame();
        return out;
    };
    const size_t lamp = static_cast<size_t>(art::Glow::Lamp);
    auto day = dress(road, 0);
    ASSERT_EQ(day.size(), 1u) << "by day the road has its kerbs, pavements and dark lamps, no pools";
    EXPECT_EQ(day[0].glow[lamp], 0);
    // A darkness of 0.3 lies between two switching points: the lamps are already fully lit, but
    // the pool of light has not been added. Both points must stay in that order.
    auto rainyDay = dress(road, 0.3f);
    ASSERT_EQ(rainyDay.size(), 1u) << "under a rain sky the lamps burn, but their light makes no pool by day";
    EXPECT_EQ(rainyDay[0].glow[lamp], 1);
    auto night = dress(road, 1);
    ASSERT_EQ(night.size(), 2u);
    for (const auto& p : night) EXPECT_EQ(p.glow[lamp], 1);
    // The pool is told from the lamps' own piece by being see-through; exactly one of the two
    // night pieces may have an alpha below 1.
    EXPECT_EQ(std::count_if(night.begin(), night.end(), [](const art::Piece& p) { return p.alpha < 1; }), 1)
        << "a pool of light is laid over the road";

    // Lamps keep clear of the ends, where roads meet, and stand no farther apart than their spacing.
    auto spots = art::streetLampSpots(120);
    // Spots are distances along the road from its middle. A road of 120 runs from -60 to 60, and
    // keeping 8 clear at each end leaves -52 to 52 for lamps.
    ASSERT_GE(spots.size(), 3u);
    EXPECT_GE(spots.front(), -60 + 8.0f);
    EXPECT_LE(spots.back(), 60 - 8.0f);
    for (size_t i = 1; i < spots.size(); ++i) EXPECT_LE(spots[i] - spots[i - 1], art::kLampSpacing + 0.01f);
    // A road of 10 reaches only 5 either side of its middle, so a clearance of 8 leaves no room
    // for a lamp.
    EXPECT_TRUE(art::streetLampSpots(10).empty()) << "a short piece of road between junctions has none";

    EXPECT_EQ(dress(track, 1).size(), 1u) << "a dirt track has its ruts, no lamps";
}

// Every scene of the game, dressed: its models build within a vertex budget.
class SceneModelsTest : public testing_support::MenusFixture {};

TEST_F(SceneModelsTest, EveryScenesModelsBuildWithinTheirBudget) {
    for (const char* scene : {"Garage", "GarageOffroad", "Gameplay2", "GameplayClassic", "GameplayOffroad",
                              "Gameplay offroad New", "GameplayRace", "Gameplayparking", "MainMenu"}) {
        ASSERT_TRUE(engine.scenes().loadNow(scene)) << scene;
        // A new SceneArt and a new list for each scene, so that no model of the scene before
        // counts against this one's budget. The pieces point at meshes and are read while this
        // object is still alive.
        art::SceneArt art;
        std::vector<art::Piece> pieces;
        size_t vertices = 0, models = 0;
        art.beginFrame(1.0f / 60);
        SceneManager::forEachObject([&](GameObject& o) {
            // Inactive ones too: every bus of the fleet may be shown.
            art::Role role = art.roleOf(o);
            // Full darkness makes the count take in what is added only at night, such as the pools
            // of light under street lamps.
            if (role == art::Role::Dressed || role == art::Role::Decorated)
                art.dress(o, {0, 1.0f, {}}, pieces);
            return true;
        });
        art.endFrame();
        // What is built: each model once, however many times it stands in the scene.
        std::set<const art::Mesh*> built;
        // The set's insert reports true only the first time a mesh is seen, so four wheels sharing
        // one mesh add its vertices once.
        for (const auto& p : pieces)
            if (built.insert(p.mesh).second) vertices += p.mesh->vertexCount();
        models = built.size();
        // The crowd's mesh is not among the pieces, so its vertices are added separately.
        vertices += art.crowd().vertexCount();
        SCOPED_TRACE(scene);
        EXPECT_LT(vertices, 400000u) << models << " models";
        for (const auto& p : pieces) EXPECT_LT(p.mesh->vertexCount(), 12000u);
    }
}

}  // namespace

namespace {

class SurfaceArtTest : public EngineFixture {};

TEST_F(SurfaceArtTest, GroundsRoadsAndWallsTakeTheirGrainAndEveryGrainTiles) {
    // The crate and the zone share the grass ground's green and must still take no grain: the
    // crate is small, and the zone has an alpha of 0.3. A row that leaves out the last field
    // expects an object that is not a building.
    struct Case {
        const char* name;
        ShapeKind kind;
        Vec3 size;
        Color color;
        art::Surface surface;
        bool building = false;
    } cases[] = {
        {"road0", ShapeKind::RoadStrip, {8, 0.1f, 100}, {0.2f, 0.2f, 0.2f, 1}, art::Surface::Asphalt},
        {"track0", ShapeKind::RoadStrip, {8, 0.1f, 100}, {0.5f, 0.35f, 0.2f, 1}, art::Surface::Dirt},
        {"ground0", ShapeKind::Plane, {400, 1, 400}, {0.3f, 0.6f, 0.3f, 1}, art::Surface::Grass},
        {"yard0", ShapeKind::Box, {60, 0.1f, 40}, {0.5f, 0.5f, 0.52f, 1}, art::Surface::Concrete},
        {"house0", ShapeKind::Box, {10, 12, 10}, {0.7f, 0.35f, 0.25f, 1}, art::Surface::Brick, true},
        {"house1", ShapeKind::Box, {10, 12, 10}, {0.9f, 0.88f, 0.8f, 1}, art::Surface::Concrete, true},
        {"lighthouse0_2", ShapeKind::Box, {10, 12, 10}, {0.7f, 0.35f, 0.25f, 1}, art::Surface::Brick, true},
        {"terminal0hall", ShapeKind::Box, {8, 8, 20}, {0.84f, 0.77f, 0.63f, 1}, art::Surface::Concrete, true},
        {"crate0", ShapeKind::Box, {2, 2, 2}, {0.3f, 0.6f, 0.3f, 1}, art::Surface::None},
        {"zone0", ShapeKind::Box, {60, 1, 60}, {0.3f, 0.6f, 0.3f, 0.3f}, art::Surface::None},
    };
    for (const Case& c : cases) {
        auto& o = make(c.name);
        o.shape = {c.kind, c.size, c.color};
        EXPECT_EQ(art::surfaceOf(o), c.surface) << c.name;
        EXPECT_EQ(art::isBuilding(o), c.building) << c.name << ": window rows, a door and a ledge";
    }
    for (int s = 0; s < art::kSurfaceCount; ++s) {
        SCOPED_TRACE(s);
        auto texels = art::buildSurfaceTexture(static_cast<art::Surface>(s));
        const int n = art::kSurfaceTextureSize;
        ASSERT_EQ(texels.size(), static_cast<size_t>(n * n));
        // Builds the texture a second time and compares every texel, which would fail if the grain
        // drew on a random state kept between calls.
        EXPECT_EQ(texels, art::buildSurfaceTexture(static_cast<art::Surface>(s))) << "the same every run";
        // About the colour's own brightness on the whole, with a visible grain, and no seam where it repeats:
        // the step across the wrap is no larger than the largest step between two columns inside it.
        auto at = [&](int x, int y) { return static_cast<double>(texels[static_cast<size_t>(y * n + x)]); };
        double sum = 0, grain = 0, across = 0, inside = 0;
        for (int x = 0; x < n; ++x) {
            double step = 0;
            for (int y = 0; y < n; ++y) {
                sum += at(x, y);
                // Averages over the column how far each texel differs from its right-hand
                // neighbour. The remainder makes column 0 the neighbour of the last column, as it
                // is when the texture repeats.
                step += std::abs(at((x + 1) % n, y) - at(x, y)) / n;
            }
            // Only the last column's step crosses the wrap, so it goes to one maximum and all the
            // others go to the other.
            double& widest = x == n - 1 ? across : inside;
            widest = std::max(widest, step);
            grain += step / n;
        }
        double mean = sum / (n * n);
        EXPECT_GT(mean, 100);
        EXPECT_LT(mean, 150);
        EXPECT_GT(grain, 0.5) << "a grain shows";
        // One level of slack is allowed: if the largest inner step were 6, the step across the
        // wrap could be up to 7.
        EXPECT_LE(across, inside + 1) << "the repeat shows no seam";
    }
}

}  // namespace

namespace {

class TrafficArtTest : public EngineFixture {};

TEST_F(TrafficArtTest, TrafficBoxesAreCarsOfSeveralShapesWithTheirLampsLitAtNight) {
    art::SceneArt art;
    std::vector<const art::Mesh*> meshes;
    for (int k = 0; k < 3; ++k) {
        auto& car = make("trafficcar" + std::to_string(k));
        car.shape = {ShapeKind::Box, {1.9f, 1.5f, 4.4f}, {0.6f, 0.2f, 0.15f, 1}};
        ASSERT_EQ(art.roleOf(car), art::Role::Dressed);
        for (bool night : {false, true}) {
            std::vector<art::Piece> out;
            art.beginFrame(1.0f / 60);
            art.dress(car, {0, night ? 1.0f : 0.0f, {}}, out);
            art.endFrame();
            ASSERT_EQ(out.size(), 1u);
            EXPECT_EQ(out[0].glow[static_cast<size_t>(art::Glow::Head)], night ? 1 : 0);
            // The model stands within the box it stands for.
            EXPECT_GE(out[0].mesh->boundsMin.y, -0.76f);
            EXPECT_LE(out[0].mesh->boundsMax.z, 2.3f);
            // Kept from the day pass only, so the list holds one mesh per car and its index is the
            // car's number.
            if (!night) meshes.push_back(out[0].mesh);
        }
    }
    // The three boxes have the same size and colour and differ only in name, yet neighbours must
    // not share a mesh.
    EXPECT_NE(meshes[0], meshes[1]);
    EXPECT_NE(meshes[1], meshes[2]);
    EXPECT_NE(meshes[0]->vertexCount(), meshes[2]->vertexCount()) << "a saloon and a van differ";
    // A confetti box of the finish is no car.
    auto& confetti = make("car0confetti0");
    confetti.shape = {ShapeKind::Box, {0.2f, 0.2f, 0.2f}, {1, 0, 0, 1}};
    EXPECT_EQ(art.roleOf(confetti), art::Role::Shape);
}

// The levels' other road furniture laid out as plain shapes: every row of cars, the taxi, the cones, the
// cattle and the car parks' lamp posts are drawn as models, and a bus's box or a bay's line is none of them.
TEST_F(TrafficArtTest, CarsConesCattleAndLampPostsOfEveryLevelAreModels) {
    struct Case {
        const char* name;
        ShapeKind kind;
        Vec3 size;
        art::Role role;
        float reach = 0;  // how far out the model may reach each side; 0: its shape's half width
    } cases[] = {
        {"Traffic1car4", ShapeKind::Box, {2.0f, 1.6f, 4.6f}, art::Role::Dressed},
        {"bay3car0", ShapeKind::Box, {2.0f, 1.6f, 4.6f}, art::Role::Dressed},
        {"taxibody", ShapeKind::Box, {1.9f, 1.4f, 4.4f}, art::Role::Dressed},
        {"cone2_1", ShapeKind::Cylinder, {0.5f, 0.8f, 0.5f}, art::Role::Dressed},
        {"crash0cone", ShapeKind::Cylinder, {0.5f, 0.8f, 0.5f}, art::Role::Dressed},
        {"cow0_3", ShapeKind::Box, {1.0f, 1.4f, 2.2f}, art::Role::Dressed},
        {"lamp2_4", ShapeKind::Cylinder, {0.25f, 6.0f, 0.25f}, art::Role::Dressed, 1.4f},
        {"cermonytrophy", ShapeKind::Cylinder, {0.8f, 1.6f, 0.8f}, art::Role::Dressed, 0.5f},
        {"car0body", ShapeKind::Box, {2.5f, 2.6f, 11.0f}, art::Role::Shape},
        {"bay3line0", ShapeKind::Box, {0.2f, 0.01f, 14.0f}, art::Role::Shape},
    };
    art::SceneArt art;
    for (const Case& c : cases) {
        auto& o = make(c.name);
        o.shape = {c.kind, c.size, {0.6f, 0.6f, 0.6f, 1}};
        EXPECT_EQ(art.roleOf(o), c.role) << c.name;
        // The bus body and the bay line stay plain shapes, so there is no model to measure.
        if (c.role != art::Role::Dressed) continue;
        std::vector<art::Piece> out;
        art.beginFrame(1.0f / 60);
        art.dress(o, {}, out);
        art.endFrame();
        ASSERT_EQ(out.size(), 1u) << c.name;
        // Within the shape it stands for, standing on its bottom.
        const art::Mesh& m = *out[0].mesh;
        EXPECT_NEAR(m.boundsMin.y, -c.size.y / 2, 0.01f) << c.name;
        EXPECT_LE(m.boundsMax.y, c.size.y / 2 + 0.02f) << c.name;
        // Without a reach of its own a model may stand out 10 cm past half its width: the taxi
        // gets 0.95 + 0.1 = 1.05. The lamp post is only 0.25 wide and would be held to 0.225, so
        // its row allows 1.4.
        EXPECT_LE(std::max(m.boundsMax.x, -m.boundsMin.x), c.reach > 0 ? c.reach : c.size.x / 2 + 0.1f)
            << c.name;
    }

    // A car of two boxes (its body, its cabin over it) on a root standing on the road.
    auto& root = make("traffic0car1");
    root.transform().localPosition = {5, 0, 0};
    auto& body = make("traffic0car1body");
    body.setParent(&root);
    body.transform().localPosition = {0, 0.8f, 0};
    body.shape = {ShapeKind::Box, {1.9f, 1.2f, 4.4f}, {0.2f, 0.3f, 0.6f, 1}};
    auto& cabin = make("traffic0car1cabin");
    cabin.setParent(&root);
    cabin.transform().localPosition = {0, 1.65f, -0.3f};
    cabin.shape = {ShapeKind::Box, {1.7f, 0.6f, 2.4f}, {0.1f, 0.1f, 0.1f, 1}};
    // The root has no shape, yet it is what gets dressed, as one model for the whole car. Both
    // boxes are hidden so that they are not drawn over it.
    EXPECT_EQ(art.roleOf(root), art::Role::Dressed);
    EXPECT_EQ(art.roleOf(body), art::Role::Hidden);
    EXPECT_EQ(art.roleOf(cabin), art::Role::Hidden);
    std::vector<art::Piece> out;
    art.dress(root, {}, out);
    ASSERT_EQ(out.size(), 1u);
    // The body box ends at 0.8 - 0.6 = 0.2 above the road, so the model must reach below it to
    // stand at 0. Its top follows the cabin: 1.65 + 0.3 = 1.95.
    EXPECT_NEAR(out[0].position.y + out[0].mesh->boundsMin.y, 0, 0.01f) << "its wheels on the road";
    EXPECT_NEAR(out[0].position.y + out[0].mesh->boundsMax.y, 1.95f, 0.05f) << "as high as its cabin";
}

}  // namespace
