/*
 * Walks an object from waypoint to waypoint, spending one frame's travel distance per update and
 * carrying what is left over on to the next leg. count() and point() read the same source, the
 * explicit list first and the children of `path` otherwise. next_ and finished_ hold the progress
 * between frames; once finished_ is set, update() does nothing until restart() clears it.
 */
#include "kit/waypoint_follower.h"

#include <algorithm>
#include <cmath>

#include "engine/time.h"

namespace kit {

int WaypointFollower::count() const {
    if (!waypoints.empty()) return waypoints.size();
    return path ? path->childCount() : 0;
}

// An index out of range gives an empty reference, which update() takes as the end of the walk.
engine::Ref<engine::GameObject> WaypointFollower::point(int index) const {
    if (!waypoints.empty())
        return waypoints.inRange(index) ? waypoints[index] : engine::Ref<engine::GameObject>();
    if (!path || index < 0 || index >= path->childCount()) return {};
    return engine::Ref<engine::GameObject>(*path->children()[static_cast<size_t>(index)]);
}

void WaypointFollower::update() {
    const int n = count();
    if (finished_ || n == 0) return;
    float budget = speed * engine::Time::deltaTime();
    engine::Transform& t = transform();
    // Several waypoints may be passed in one frame; a bounded loop keeps a
    // path of coincident points from spinning forever.
    for (int guard = 0; guard < n + 1 && budget > 0 && !finished_; ++guard) {
        auto p = point(next_);
        if (!p) {
            finished_ = true;
            break;
        }
        engine::Vec3 to = p->transform().position() - t.position();
        float d = to.length();
        // Height is left out so the object turns without tilting on slopes; a target straight
        // above or below gives no heading, so the rotation stays.
        engine::Vec3 flat{to.x, 0, to.z};
        if (flat.length() > 1e-4f) {
            engine::Quat now = t.rotation();
            engine::Quat facing = engine::Quat::lookRotation(flat);
            // q and -q are the same rotation, hence fabs. The dot is the cosine of half the angle:
            // 0.7071 gives 90 degrees. The min keeps a rounding excess over 1 out of acos.
            float dot = std::fabs(now.x * facing.x + now.y * facing.y + now.z * facing.z + now.w * facing.w);
            float apart = 2 * std::acos(std::min(1.0f, dot)) * engine::kRadToDeg;
            float step = turnSpeed * engine::Time::deltaTime();
            t.setRotation(apart <= step ? facing : engine::Quat::slerp(now, facing, step / apart));
        }
        if (d > budget) {
            // d exceeds a positive budget here, so the division is sound: 0.5 left of a 2 metre
            // leg moves a quarter of it.
            t.setPosition(t.position() + to * (budget / d));
            break;
        }
        t.setPosition(p->transform().position());
        budget -= d;
        if (++next_ >= n) {
            if (loop) {
                next_ = 0;
            } else {
                finished_ = true;
            }
        }
    }
}

void WaypointFollower::describe(engine::Layout<WaypointFollower>& l) {
    l.field(COACHLINE_FIELD(WaypointFollower, waypoints));
    l.field(COACHLINE_FIELD(WaypointFollower, path));
    l.field(COACHLINE_FIELD(WaypointFollower, speed));
    l.field(COACHLINE_FIELD(WaypointFollower, turnSpeed));
    l.field(COACHLINE_FIELD(WaypointFollower, loop));
    l.op("restart", &WaypointFollower::restart);
}

}  // namespace kit
