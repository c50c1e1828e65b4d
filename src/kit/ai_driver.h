#pragma once

#include <vector>

#include "engine/game_object.h"

namespace kit {

class VehicleController;

// Drives the vehicle on its object along a route of waypoints at a target
// speed, slowing for bends and braking to a stop at the route's end.
// Enabling and disabling the component is its switch: while disabled it
// leaves the vehicle's inputs alone (released once, when switched off).
class AIDriver : public engine::Component {
    COACHLINE_COMPONENT(AIDriver)
  public:
    // The waypoints in order; or, when the list is empty, the children of `route`.
    engine::LayoutList<engine::GameObject> waypoints;
    engine::Ref<engine::GameObject> route;
    float targetSpeed = 40;  // km/h
    float lookAhead = 6;     // metres beyond the vehicle's nose to aim at
    float reachRadius = 4;   // a waypoint this close counts as passed
    float cornerSpeed = 15;  // km/h for the sharpest bend
    bool loop = false;
    bool stopAtEnd = true;

    // The waypoint being driven to; the number of waypoints when the route is done.
    int currentWaypoint() const { return next_; }
    int waypointCount() const;
    bool finished() const { return finished_; }
    // Drive the route from its first waypoint again (or from the nearest ahead).
    void restart();
    void setRoute(std::vector<engine::Ref<engine::GameObject>> points);

    static void describe(engine::Layout<AIDriver>& l);

  protected:
    void onDisable() override;
    void fixedUpdate() override;

  private:
    engine::Ref<engine::GameObject> point(int index) const;

    int next_ = 0;
    bool finished_ = false;
    bool started_ = false;
    float integral_ = 0;
};

}  // namespace kit
