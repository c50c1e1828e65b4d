#include <gtest/gtest.h>

#include <string>

#include "kit/waypoint_follower.h"
#include "modes/classic/classic_fixture.h"
#include "modes/classic/classic_levels.h"
#include "modes/classic/player.h"

using testing_support::ClassicFixture;

namespace {

// Destination k's groups are found by arithmetic; the declared places must bear its number.
TEST(ClassicBusPlaces, EachDestinationsGroupsSitWhereTheArithmeticLooks) {
    for (int k = 1; k <= classic::kDestinationCount; ++k) {
        EXPECT_EQ(classic::kBusChildPlaces[classic::seatedGroup(k)].name, "coach*seated" + std::to_string(k));
        EXPECT_EQ(classic::kBusChildPlaces[classic::alightingGroup(k)].name,
                  "coach*alighting" + std::to_string(k));
    }
    EXPECT_EQ(classic::alightingGroup(classic::kDestinationCount), classic::kLastBusChild);
}

// The zones are tested on a small device, whose levels start at the wheel at
// once; the intro has tests of its own.
class ClassicZonesTest : public ClassicFixture {
  protected:
    ClassicZonesTest() { engine.device().overrideMemoryMB(1024); }

    void expectHeld() {
        EXPECT_FLOAT_EQ(body().drag, 10.0f);
        EXPECT_FALSE(shown(manager().ui));
    }
    void expectReleased() {
        EXPECT_FLOAT_EQ(body().drag, 0.01f);
        EXPECT_TRUE(shown(manager().ui));
        EXPECT_TRUE(drivingCameraOn());
    }
    bool destroyed(const engine::Ref<engine::GameObject>& zone) {
        stepFrames(1);
        return !zone;
    }
};

TEST(ClassicZoneTags, OnlyCompleteOneToSixAreDestinations) {
    struct Case {
        const char* tag;
        int destination;
    };
    const Case cases[] = {{"complete1", 1}, {"complete3", 3},  {"complete6", 6}, {"complete0", 0},
                          {"complete7", 0}, {"complete10", 0}, {"complete", 0},  {"Complete1", 0},
                          {"final", 0},     {"complete1 ", 0}};
    for (const Case& c : cases) EXPECT_EQ(Player::destinationOf(c.tag), c.destination) << c.tag;
}

// Destination N: the door view shows seated group 2N - 1 leaving as alighting
// group 2N; the doors open 2 s later and close 5 s after that, and the level
// completes 2 s on.
class ClassicDestinationTest : public ClassicZonesTest, public ::testing::WithParamInterface<int> {};

TEST_P(ClassicDestinationTest, TheDestinationStopLetsItsPassengersOffAndCompletes) {
    const int n = GetParam();
    const int levelOf[] = {0, 0, 1, 2, 3, 4, 5};  // the level whose route ends at stop N
    startLevel(levelOf[n]);
    GameManager& m = manager();
    bus().child(2 * n - 1).show();  // aboard, whichever group the level seated
    engine::Ref<engine::GameObject> stop = zone("complete" + std::to_string(n));
    ASSERT_TRUE(stop);
    enterZone(*stop);
    const double at = sceneTime();
    expectHeld();
    EXPECT_FALSE(drivingCameraOn());
    EXPECT_TRUE(busChildShown(0));
    EXPECT_FALSE(busChildShown(2 * n - 1));
    EXPECT_TRUE(busChildShown(2 * n));
    EXPECT_TRUE(destroyed(stop));

    stepUntil(at + 1.95);
    EXPECT_FALSE(doors().enabled());
    EXPECT_TRUE(startsOf(1).empty());
    stepUntil(at + 2.05);
    EXPECT_TRUE(doors().enabled());
    EXPECT_TRUE(doors().getBool("open"));
    EXPECT_EQ(startsOf(1).size(), 1u);
    stepUntil(at + 6.95);
    EXPECT_TRUE(doors().getBool("open"));
    stepUntil(at + 7.1);
    EXPECT_FALSE(doors().getBool("open"));
    EXPECT_EQ(startsOf(1).size(), 2u);
    stepUntil(at + 8.95);
    EXPECT_FALSE(shown(m.v_panel));
    stepUntil(at + 9.15);
    EXPECT_TRUE(shown(m.v_panel));
}

INSTANTIATE_TEST_SUITE_P(EveryStop, ClassicDestinationTest, ::testing::Range(1, 7));

TEST_F(ClassicZonesTest, TheFinalZoneHoldsTheBusAndCompletesFourSecondsLater) {
    startLevel(6);
    engine::Ref<engine::GameObject> end = zone("final");
    ASSERT_TRUE(end);
    enterZone(*end);
    const double at = sceneTime();
    expectHeld();
    EXPECT_TRUE(drivingCameraOn());  // no door view at the depot
    EXPECT_FALSE(busChildShown(0));
    EXPECT_TRUE(destroyed(end));
    stepUntil(at + 3.95);
    EXPECT_FALSE(shown(manager().v_panel));
    stepUntil(at + 4.05);
    EXPECT_TRUE(shown(manager().v_panel));
    EXPECT_TRUE(startsOf(1).empty());
}

TEST_F(ClassicZonesTest, TheFailZoneFailsTheLevelAndStays) {
    startLevel(2);
    engine::Ref<engine::GameObject> pit = zone("fail");
    ASSERT_TRUE(pit);
    enterZone(*pit);
    GameManager& m = manager();
    EXPECT_TRUE(shown(m.fail_p));
    EXPECT_EQ(volume(), 0);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(body().drag, 0.01f);  // nothing brakes
    EXPECT_FALSE(destroyed(pit));
}

// The bus is set down at the stop behind the black cover; two walkers come
// to the door and board; the bus leaves with the arrows to the destination.
TEST_F(ClassicZonesTest, TheSecondPickUpStopBoardsTwoWalkersAndPointsOnToTheDestination) {
    startLevel(5);
    GameManager& m = manager();
    engine::Ref<engine::GameObject> walkers = m.walkpeople[7];
    ASSERT_TRUE(walkers);
    auto follower = [&](int k) { return walkers->child(k)->get<kit::WaypointFollower>(); };
    auto walking = [&](int k) {
        return follower(k)->enabled() && walkers->child(k)->get<engine::Animator>()->getBool("walk");
    };
    EXPECT_TRUE(shown(m.directionarrows[0]));
    EXPECT_FALSE(shown(m.directionarrows[1]));
    engine::Ref<engine::GameObject> stop = zone("stoppoint6");
    ASSERT_TRUE(stop);
    enterZone(*stop);
    const double at = sceneTime();
    expectHeld();
    EXPECT_TRUE(shown(m.black_p));
    EXPECT_TRUE(destroyed(stop));
    auto pose = m.animationpositions[1]->transform().position();
    EXPECT_NEAR(bus().transform().position().x, pose.x, 0.3);
    EXPECT_NEAR(bus().transform().position().z, pose.z, 0.3);

    stepUntil(at + 1.95);
    EXPECT_TRUE(shown(m.black_p));
    EXPECT_FALSE(walking(0));
    stepUntil(at + 2.05);
    EXPECT_FALSE(shown(m.black_p));
    EXPECT_FALSE(drivingCameraOn());
    EXPECT_TRUE(shown(m.Level_cams[6]));
    EXPECT_TRUE(walking(0));
    EXPECT_TRUE(walking(1));
    EXPECT_FALSE(doors().enabled());

    stepUntil(at + 4.1);
    EXPECT_TRUE(doors().enabled());
    EXPECT_TRUE(doors().getBool("open"));
    EXPECT_EQ(startsOf(1).size(), 1u);
    EXPECT_TRUE(walking(0));

    stepUntil(at + 6.15);
    EXPECT_FALSE(walking(0));
    EXPECT_FALSE(walking(1));
    EXPECT_FALSE(busChildShown(1));
    EXPECT_TRUE(busChildShown(2));

    stepUntil(at + 16.2);
    EXPECT_TRUE(walking(0));
    EXPECT_TRUE(walking(1));
    EXPECT_TRUE(doors().getBool("open"));

    stepUntil(at + 21.25);
    EXPECT_FALSE(doors().getBool("open"));
    EXPECT_EQ(startsOf(1).size(), 2u);
    EXPECT_TRUE(drivingCameraOn());
    EXPECT_TRUE(shown(m.Level_cams[6]));
    EXPECT_FALSE(shown(m.ui));
    EXPECT_FLOAT_EQ(body().drag, 10.0f);

    stepUntil(at + 23.3);
    EXPECT_FALSE(shown(m.Level_cams[6]));
    expectReleased();
    EXPECT_TRUE(busChildShown(11));
    EXPECT_FALSE(shown(m.directionarrows[0]));
    EXPECT_TRUE(shown(m.directionarrows[1]));
    EXPECT_TRUE(shown(m.destinationpoint[0]));
}

// The celebration plays 15 s from its own camera; its scene stays up, only
// that camera is switched off.
TEST_F(ClassicZonesTest, TheCelebrationHoldsTheBusFifteenSeconds) {
    startLevel(1);
    GameManager& m = manager();
    engine::Ref<engine::GameObject> party = zone("celebration");
    ASSERT_TRUE(party);
    enterZone(*party);
    const double at = sceneTime();
    expectHeld();
    EXPECT_FALSE(drivingCameraOn());
    EXPECT_TRUE(shown(m.cutscenes[0]));
    EXPECT_TRUE(destroyed(party));
    auto view = m.cameras[0]->get<engine::Camera>();
    EXPECT_TRUE(view->enabled());
    EXPECT_EQ(engine::Camera::main(), view);
    stepUntil(at + 14.95);
    EXPECT_FALSE(drivingCameraOn());
    EXPECT_FLOAT_EQ(body().drag, 10.0f);
    stepUntil(at + 15.05);
    EXPECT_FALSE(view->enabled());
    expectReleased();
    EXPECT_TRUE(shown(m.cutscenes[0]));
    EXPECT_EQ(engine::Camera::main(), m.rcc_cam->get<engine::Camera>());
}

// The bus is set down before the crossing; the traffic passes for 37 s, and
// the passengers across the road walk to the bus 10 s in.
TEST_F(ClassicZonesTest, TheTrafficSceneSetsTheBusDownAndRunsThirtySevenSeconds) {
    startLevel(4);
    GameManager& m = manager();
    engine::Ref<engine::GameObject> crossing = zone("Trafic trigger");
    ASSERT_TRUE(crossing);
    enterZone(*crossing);
    const double at = sceneTime();
    expectHeld();
    EXPECT_TRUE(shown(m.black_p));
    EXPECT_TRUE(destroyed(crossing));
    auto pose = m.animationpositions[0]->transform().position();
    EXPECT_NEAR(bus().transform().position().x, pose.x, 0.3);
    EXPECT_NEAR(bus().transform().position().z, pose.z, 0.3);
    EXPECT_TRUE(drivingCameraOn());

    stepUntil(at + 2.05);
    EXPECT_FALSE(shown(m.black_p));
    EXPECT_FALSE(drivingCameraOn());
    EXPECT_TRUE(shown(m.cutscenes[1]));
    EXPECT_TRUE(shown(m.idlepeople[4]));
    EXPECT_FALSE(shown(m.walkpeople[4]));
    stepUntil(at + 12.1);
    EXPECT_FALSE(shown(m.idlepeople[4]));
    EXPECT_TRUE(shown(m.walkpeople[4]));
    stepUntil(at + 38.95);
    EXPECT_TRUE(shown(m.cutscenes[1]));
    EXPECT_FLOAT_EQ(body().drag, 10.0f);
    stepUntil(at + 39.15);
    EXPECT_FALSE(shown(m.cutscenes[1]));
    expectReleased();
}

TEST_F(ClassicZonesTest, OtherZonesAreLeftAlone) {
    startLevel(0);
    GameManager& m = manager();
    for (const char* tag : {"stoppoint", "Finish", "complete7", "Untagged", "Player"}) {
        engine::GameObject& other = make(std::string("other ") + tag);
        other.setTag(tag);
        enterZone(other);
        EXPECT_TRUE(shown(m.ui)) << tag;
        EXPECT_FLOAT_EQ(body().drag, 0.01f) << tag;
        EXPECT_TRUE(shown(engine::Ref<engine::GameObject>(other))) << tag;
    }
    stepFor(12);
    EXPECT_FALSE(shown(m.v_panel));
    EXPECT_FALSE(shown(m.fail_p));
}

TEST_F(ClassicZonesTest, ABusWithoutItsManagerNamesTheZoneItIgnores) {
    startLevel(0);
    bus().get<Player>()->manager = {};
    engine::Ref<engine::GameObject> stop = zone("complete1");
    ASSERT_TRUE(stop);
    enterZone(*stop);
    EXPECT_EQ(
        log.count("Player on \"Players0\" has no manager; the zone \"destination0\" (complete1) is ignored"),
        1);
    EXPECT_FALSE(destroyed(stop));
    EXPECT_TRUE(shown(manager().ui));
}

// The zone routines run on the bus and nothing stops them: a level completed
// while the traffic scene runs is paid, and the scene still ends as it would.
TEST_F(ClassicZonesTest, ACompletionDuringACutSceneIsPaidAndTheSceneRunsOn) {
    startLevel(4);
    GameManager& m = manager();
    enterZone("Trafic trigger");
    stepFor(5);
    m.complete();
    stepFor(4.1);
    EXPECT_TRUE(shown(m.completepanel));
    EXPECT_EQ(cash(), 500);
    EXPECT_TRUE(shown(m.cutscenes[1]));
    stepFor(31);
    EXPECT_FALSE(shown(m.cutscenes[1]));
    EXPECT_TRUE(shown(m.completepanel));
}

}  // namespace
