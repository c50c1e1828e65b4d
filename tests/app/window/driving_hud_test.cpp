#include <gtest/gtest.h>

#include "app/window/driving_hud.h"
#include "kit/race_standing.h"

namespace {

using engine::Vec3;

// An L: 100 m north, then 100 m east.
const std::vector<Vec3> kRoad = {{0, 0, 0}, {0, 0, 100}, {100, 0, 100}};

TEST(RaceStanding, DistanceAlongTheRoadCountsTheLegsBehindAndIgnoresTheSideAndHeight) {
    EXPECT_NEAR(kit::distanceAlongRoad(kRoad, {3, 5, 40}), 40, 1e-3f);
    EXPECT_NEAR(kit::distanceAlongRoad(kRoad, {30, 0, 96}), 130, 1e-3f) << "round the corner";
    EXPECT_NEAR(kit::distanceAlongRoad(kRoad, {0, 0, -20}), 0, 1e-3f) << "behind the start";
    EXPECT_EQ(kit::distanceAlongRoad({{1, 0, 1}}, {5, 0, 5}), 0) << "a road of one point";
}

TEST(RaceStanding, ThePlaceAndTheGapComeFromWhoIsFurtherAlong) {
    struct Case {
        Vec3 player;
        std::vector<Vec3> opponents;
        int position;
        float gap;
        const char* shown;
        const char* gapShown;
    };
    const Case cases[] = {
        {{0, 0, 50}, {{0, 0, 80}, {40, 0, 100}, {0, 0, 10}}, 3, 30, "3/4", "+30 m"},  // two ahead: 30 m to
                                                                                      // the nearer
        {{50, 0, 100}, {{0, 0, 80}, {0, 0, 20}}, 1, 70, "1/3", "-70 m"},              // leading by 70 m
        {{0, 0, 10}, {}, 1, 0, "1/1", ""},
        {{0, 0, 60.2f}, {{2, 0, 60}}, 1, 0.2f, "1/2", "level"},  // side by side // alone on the road
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        kit::RaceStanding s = kit::standingOnRoad(kRoad, c.player, c.opponents);
        EXPECT_EQ(s.position, c.position);
        EXPECT_EQ(s.buses, static_cast<int>(c.opponents.size()) + 1);
        EXPECT_NEAR(s.gapMetres, c.gap, 1e-3f);
        EXPECT_EQ(app::window::positionText(s), c.shown);
        EXPECT_EQ(app::window::gapText(s), c.gapShown);
    }
}

TEST(RaceStanding, ATimeTrialsClockReadsInMinutesAndSecondsRoundedUp) {
    EXPECT_EQ(app::window::timeLeftText(42), "0:42");
    EXPECT_EQ(app::window::timeLeftText(61.2f), "1:02");
    EXPECT_EQ(app::window::timeLeftText(-3), "0:00");
}

TEST(DrivingHudMap, TheMapTakesTheFirstSpotTheButtonsLeaveFreeAndPanelsDoNotCount) {
    const auto canvas = app::window::Canvas::forWindow(1920, 1080);
    const float side = 260;
    const app::window::ScreenRect topRight{1650, 300, 200, 150}, panel{0, 0, 1920, 1080};
    EXPECT_EQ(app::window::mapSpot({}, canvas, side).x, 1920 - side - 20);
    EXPECT_EQ(app::window::mapSpot({panel}, canvas, side).y, 1080 * 0.18f)
        << "a full-screen panel is no button";
    EXPECT_EQ(app::window::mapSpot({topRight}, canvas, side).y, 20) << "up into the corner";
    const app::window::ScreenRect soundButtons{1650, 20, 200, 150}, leftColumn{20, 150, 200, 300},
        rightColumn{1650, 400, 200, 400};
    engine::Vec2 left = app::window::mapSpot({topRight, soundButtons}, canvas, side);
    EXPECT_EQ(left.x, 20) << "then the top left";
    EXPECT_EQ(left.y, 1080 * 0.14f);
    EXPECT_EQ(app::window::mapSpot({topRight, soundButtons, leftColumn}, canvas, side).y, 1080 * 0.47f)
        << "under the left column";
    // Every spot covered alike: the first one stays, and none lies in the middle third.
    const app::window::ScreenRect everywhere[] = {
        topRight, soundButtons, leftColumn, rightColumn, {20, 400, 260, 400}};
    engine::Vec2 crowded = app::window::mapSpot({std::begin(everywhere), std::end(everywhere)}, canvas, side);
    EXPECT_TRUE(crowded.x < 1920 / 3.0f || crowded.x > 1920 * 2 / 3.0f);
}

}  // namespace
