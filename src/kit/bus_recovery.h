#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/math.h"

namespace kit {

class VehicleController;

// A point of the road and the way it runs there (level, unit length).
struct RoadPoint {
    engine::Vec3 position;
    engine::Vec3 along{0, 0, 1};
};

// The point of the road (a polyline of waypoints in driving order) nearest to
// `from`, measured flat; none for a road without points. A one-point road
// runs along `fallbackAlong`.
std::optional<RoadPoint> nearestRoadPoint(const std::vector<engine::Vec3>& road, const engine::Vec3& from,
                                          const engine::Vec3& fallbackAlong = {0, 0, 1});

// Puts the player's bus back on the road: when the player asks (the reset
// key), when it has fallen below the world (20 m under the lowest of the road
// and the place it started), or when it has lain on its side or roof for 3 s.
// It lands stopped, just above the nearest road point, facing along the road;
// without a road, where it started.
class BusRecovery {
  public:
    static constexpr float kOnSideSeconds = 3;
    static constexpr float kBelowWorld = 20;
    static constexpr float kLift = 0.6f;  // metres above the road, so the wheels settle onto it

    // Why the bus was put back this frame; empty when it was not.
    std::string update(VehicleController& bus, const std::vector<engine::Vec3>& road, float dt,
                       bool resetPressed);

  private:
    const VehicleController* bus_ = nullptr;
    engine::Vec3 start_;
    engine::Vec3 startAlong_{0, 0, 1};
    float onSide_ = 0;
};

}  // namespace kit
