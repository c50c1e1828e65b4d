#pragma once

#include "engine/game_object.h"

namespace kit {

// Moves its object along a path of waypoints at a walking pace, turning it
// to face the way it goes. Enabling and disabling the component starts and
// stops it; it stops at the last waypoint unless it loops.
class WaypointFollower : public engine::Component {
    COACHLINE_COMPONENT(WaypointFollower)
  public:
    // The waypoints in order; or, when the list is empty, the children of `path`.
    engine::LayoutList<engine::GameObject> waypoints;
    engine::Ref<engine::GameObject> path;
    float speed = 1.5f;     // metres per second
    float turnSpeed = 360;  // degrees per second
    bool loop = false;

    int currentWaypoint() const { return next_; }
    bool finished() const { return finished_; }
    void restart() {
        next_ = 0;
        finished_ = false;
    }

    static void describe(engine::Layout<WaypointFollower>& l);

  protected:
    void update() override;

  private:
    int count() const;
    engine::Ref<engine::GameObject> point(int index) const;
    int next_ = 0;
    bool finished_ = false;
};

}  // namespace kit
