#pragma once

#include <optional>
#include <vector>

#include "engine/math.h"

namespace kit {

// What a racing level tells the driver beside the speed: his place among the
// buses and the gap to the next one, or a time trial's clock.
struct RaceStanding {
    int position = 1;  // 1 leads
    int buses = 1;     // the player's included
    // To the bus just ahead along the road; when leading, to the one just behind.
    float gapMetres = 0;
    std::optional<float> timeLeft;  // seconds, in a time trial
};

// How far along the road (a polyline of waypoints in driving order) the point
// nearest to `at` lies, measured flat from the first waypoint.
float distanceAlongRoad(const std::vector<engine::Vec3>& road, const engine::Vec3& at);

// The player's place among `opponents` by their distance along the road.
RaceStanding standingOnRoad(const std::vector<engine::Vec3>& road, const engine::Vec3& player,
                            const std::vector<engine::Vec3>& opponents);

}  // namespace kit
