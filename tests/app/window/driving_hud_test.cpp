/*
 * Checks how positions on a road become a race standing and then text. Buses are compared by their
 * distance along the road, and the place and gap that follow are formatted for display. The clock
 * text and the choice of a free spot for the map are checked on their own.
 */
#include <gtest/gtest.h>

#include "app/window/driving_hud.h"
#include "kit/race_standing.h"

namespace {

using engine::Vec3;

// An L: 100 m north, then 100 m east.
const std::vector<Vec3> kRoad = {{0, 0, 0}, {0, 0, 100}, {100, 0, 100}};

// A point counts for the nearest spot on the road: (30, 0, 96) is 4 m off the eastward leg, so it
// reads 100 + 30 = 130 m.
TEST(RaceStanding, DistanceAlongTheRoadCountsTheLegsBehindAndIgnoresTheSideAndHeight) {
    EXPECT_NEAR(kit::distanceAlongRoad(kRoad, {3, 5, 40}), 40, 1e-3f);
    EXPECT_NEAR(kit::distanceAlongRoad(kRoad, {30, 0, 96}), 130, 1e-3f) << "round the corner";
    EXPECT_NEAR(kit::distanceAlongRoad(kRoad, {0, 0, -20}), 0, 1e-3f) << "behind the start";
    EXPECT_EQ(kit::distanceAlongRoad({{1, 0, 1}}, {5, 0, 5}), 0) << "a road of one point";
}

// In the first row the opponents stand at 80, 100 + 40 = 140 and 10 m against the player's 50. Two
// are ahead, which makes third of four, and the gap is 80 - 50 = 30 m.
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
    const app::window::ScreenRect topRight{1650, 200, 200, 150}, rightLower{1650, 500, 200, 150},
        panel{0, 0, 1920, 1080};
    EXPECT_EQ(app::window::mapSpot({}, canvas, side).x, 1920 - side - 20);
    EXPECT_EQ(app::window::mapSpot({panel}, canvas, side).y, 1080 * 0.18f)
        << "a full-screen panel is no button";
    // The first spot spans x 1640 to 1900 and y 194 to 454, which the button at (1650, 200) cuts
    // into. The next starts at y 486 and would meet the button at y 500, which forces the move to
    // the left.
    engine::Vec2 moved = app::window::mapSpot({topRight}, canvas, side);
    EXPECT_EQ(moved.y, 1080 * 0.45f) << "down the right side";
    EXPECT_EQ(app::window::mapSpot({topRight, rightLower}, canvas, side).x, 20) << "then the left";
}

}  // namespace
