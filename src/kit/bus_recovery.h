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
//
// The play area is fenced: the bus cannot go further than kFenceMargin beyond
// the box around its start and every road point it was given. At the fence it
// stops as at a wall, its speed outwards taken away, and drives on along or
// back inside. A bus that the level itself puts somewhere new (a jump no
// driving makes in a frame) widens the area to take it in.
class BusRecovery {
  public:
    static constexpr float kFenceMargin = 40;
    static constexpr float kOnSideSeconds = 3;
    static constexpr float kBelowWorld = 20;
    static constexpr float kLift = 0.6f;  // metres above the road, so the wheels settle onto it

    // Why the bus was put back this frame; empty when it was not.
    std::string update(VehicleController& bus, const std::vector<engine::Vec3>& road, float dt,
                       bool resetPressed);

    // The fenced area, flat (x, z): empty until the first update.
    engine::Vec3 fenceMin() const { return fenceMin_ - engine::Vec3{kFenceMargin, 0, kFenceMargin}; }
    engine::Vec3 fenceMax() const { return fenceMax_ + engine::Vec3{kFenceMargin, 0, kFenceMargin}; }

  private:
    void widenFence(const engine::Vec3& p);
    // True while the bus leans on the fence.
    bool holdInside(VehicleController& bus);

    const VehicleController* bus_ = nullptr;
    engine::Vec3 fenceMin_, fenceMax_;
    engine::Vec3 last_;  // where the bus was at the last update
    bool atFence_ = false;
    engine::Vec3 start_;
    engine::Vec3 startAlong_{0, 0, 1};
    float onSide_ = 0;
};

}  // namespace kit
