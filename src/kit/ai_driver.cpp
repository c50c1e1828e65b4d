/*
 * Steers and paces a vehicle along its waypoints by writing the vehicle's four inputs each physics
 * step. A step first joins the route if it has just begun, then moves next_ past the waypoints
 * already reached, and stops there if the route is done. Otherwise it steers towards a point
 * further along the route and picks a speed from the bend and the distance left. Throttle or brake
 * then closes the gap to that speed. The position on the route and the speed correction integral_
 * carry over between steps.
 */
#include "kit/ai_driver.h"

#include <algorithm>
#include <cmath>

#include "engine/time.h"
#include "kit/vehicle_controller.h"

namespace kit {

using engine::Vec3;

namespace {

// The angle from the vehicle's heading to a point, degrees, positive to the right.
float bearing(const engine::Transform& from, const Vec3& to) {
    // Turned into the vehicle's own axes, x is to the right and z ahead: a point 1 m right and 1 m
    // ahead gives 45, one straight behind gives 180 in size.
    Vec3 local = from.rotation().inverse() * (to - from.position());
    return std::atan2(local.x, local.z) * engine::kRadToDeg;
}

// Height is left out, so a waypoint floating above the road can still be reached.
float flatDistance(const Vec3& a, const Vec3& b) {
    float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

int AIDriver::waypointCount() const {
    if (!waypoints.empty()) return waypoints.size();
    return route ? route->childCount() : 0;
}

// Gives an empty handle for an index out of range, and an entry of the list may be empty too, so
// callers test the result and skip it.
engine::Ref<engine::GameObject> AIDriver::point(int index) const {
    if (!waypoints.empty())
        return waypoints.inRange(index) ? waypoints[index] : engine::Ref<engine::GameObject>();
    if (!route || index < 0 || index >= route->childCount()) return {};
    return engine::Ref<engine::GameObject>(*route->children()[static_cast<size_t>(index)]);
}

void AIDriver::restart() {
    // Clearing started_ makes the next step choose the nearest waypoint ahead; index 0 stands only
    // if none qualifies.
    next_ = 0;
    finished_ = false;
    started_ = false;
}

void AIDriver::setRoute(std::vector<engine::Ref<engine::GameObject>> points) {
    // A list that is not empty takes precedence over `route`; an empty one falls back to the
    // children of `route`.
    waypoints.items() = std::move(points);
    restart();
}

void AIDriver::onDisable() {
    // Without this the vehicle would keep the last inputs it was given, such as an open throttle.
    if (auto v = object().get<VehicleController>()) {
        v->throttleInput = 0;
        v->steerInput = 0;
        v->brakeInput = 0;
        v->handbrakeInput = 0;
    }
}

void AIDriver::fixedUpdate() {
    auto vehicle = object().get<VehicleController>();
    if (!vehicle) return;
    const int count = waypointCount();
    const engine::Transform& me = transform();
    if (count == 0) {
        finished_ = true;
    } else if (!started_) {
        // Join the route at the nearest waypoint that is not behind the vehicle.
        started_ = true;
        float best = 1e30f;
        for (int i = 0; i < count; ++i) {
            auto p = point(i);
            if (!p) continue;
            Vec3 at = p->transform().position();
            float d = flatDistance(at, me.position());
            // The limit of 100 degrees, a little over a right angle, still accepts a waypoint
            // right beside the vehicle.
            if (d < best && std::fabs(bearing(me, at)) < 100) {
                best = d;
                next_ = i;
            }
        }
    }

    // Pass every waypoint that is close or already behind.
    while (!finished_ && next_ < count) {
        auto p = point(next_);
        if (!p) {
            ++next_;
            continue;
        }
        Vec3 at = p->transform().position();
        const float away = flatDistance(at, me.position());
        bool close = away < reachRadius;
        // A waypoint missed to one side is let go once it is behind, but only nearby: within 12 m
        // for a reachRadius of 4. One further back stays the target.
        bool behind = std::fabs(bearing(me, at)) > 90 && away < reachRadius * 3;
        if (!close && !behind) break;
        ++next_;
        if (next_ >= count) {
            if (loop) {
                next_ = 0;
            } else {
                finished_ = true;
            }
        }
    }

    const float dt = engine::Time::fixedDeltaTime();
    const float kmh = vehicle->forwardSpeed() * 3.6f;
    // The brake pedal while stopped would reverse: hold a stopped vehicle with the handbrake.
    auto slowDown = [&](float amount) {
        vehicle->throttleInput = 0;
        // Rolling backwards does not count as rolling here, so the handbrake stops that as well.
        bool rolling = vehicle->forwardSpeed() > 0.6f;
        vehicle->brakeInput = rolling ? amount : 0;
        vehicle->handbrakeInput = rolling ? 0 : 1;
    };
    // next_ can reach the end without finished_ being set, when the last entries are empty or the
    // list has shrunk. Past this block next_ names an existing waypoint, because the loop above
    // stopped at one, so it can be dereferenced below.
    if (finished_ || next_ >= count) {
        vehicle->steerInput = 0;
        if (stopAtEnd) {
            slowDown(1);
        } else {
            vehicle->throttleInput = vehicle->brakeInput = vehicle->handbrakeInput = 0;
        }
        return;
    }

    // Aim at a point `lookAhead` past the nose along the route.
    Vec3 aim = point(next_)->transform().position();
    float reach = lookAhead;
    Vec3 from = me.position();
    for (int i = next_; i < count && reach > 0; ++i) {
        auto p = point(i);
        if (!p) continue;
        Vec3 at = p->transform().position();
        float d = flatDistance(at, from);
        aim = at;
        if (d >= reach) {
            // With lookAhead 6, a waypoint 2 m away and the next 10 m beyond it, 4 m remain on the
            // second leg, so the aim lies 40% along it. If the route ends sooner, the aim stays on
            // its last point.
            aim = from + (at - from) * (reach / std::max(d, 1e-3f));
            break;
        }
        reach -= d;
        from = at;
    }
    float angle = bearing(me, aim);
    // With a maxSteerAngle of 30, an aim 15 degrees to the right gives half lock. The floor of 1
    // prevents a division by zero.
    vehicle->steerInput = std::clamp(angle / std::max(1.0f, vehicle->maxSteerAngle), -1.0f, 1.0f);

    // Slow for the bend ahead and for the end of the route.
    float wanted = targetSpeed;
    float bend = std::fabs(angle);
    if (next_ + 1 < count) {
        auto a = point(next_), b = point(next_ + 1);
        if (a && b) {
            const Vec3 atA = a->transform().position(), atB = b->transform().position(), atMe = me.position();
            Vec3 d1 = atA - atMe;
            Vec3 d2 = atB - atA;
            // The cross and dot products of the two legs give the angle between them: driving
            // along z and then along x makes 90 degrees.
            float turn = std::fabs(std::atan2(d1.x * d2.z - d1.z * d2.x, d1.x * d2.x + d1.z * d2.z)) *
                         engine::kRadToDeg;
            // The turn counts only from a distance that grows with speed: 40 m before it at 40
            // km/h, and never less than 15 m.
            if (flatDistance(atA, atMe) < std::max(15.0f, kmh)) bend = std::max(bend, turn);
        }
    }
    // A bend of 30 degrees is halfway: 27.5 km/h between 40 and 15. The minimum keeps a
    // cornerSpeed above targetSpeed from speeding the vehicle up.
    wanted = std::min(wanted, engine::lerp(targetSpeed, cornerSpeed, bend / 60.0f));
    if (!loop && stopAtEnd) {
        // Brake in time: v² = 2·a·d with an easy 2 m/s².
        auto stoppingSpeed = [](float left) { return std::sqrt(2 * 2.0f * std::max(0.0f, left - 1)) * 3.6f; };
        float left = 0;
        Vec3 at = me.position();
        // The route left only adds up: once it is long enough to stop from the wanted
        // speed, the rest of it changes nothing (a long route is not walked every step).
        for (int i = next_; i < count && stoppingSpeed(left) < wanted; ++i)
            if (auto p = point(i)) {
                const Vec3 here = p->transform().position();
                left += flatDistance(here, at);
                at = here;
            }
        // The floor of 3 km/h keeps the vehicle creeping on; at 1 m or less the formula gives 0
        // and it could stop short of the end.
        wanted = std::min(wanted, std::max(stoppingSpeed(left), 3.0f));
    }

    float error = wanted - kmh;
    // The bound of 20 times the factor 0.05 below makes 1, so the stored error can add at most
    // full throttle.
    integral_ = std::clamp(integral_ + error * dt, -20.0f, 20.0f);
    // Up to 2 km/h too fast is left to the throttle, so the vehicle does not flicker between
    // throttle and brake.
    if (error > -2) {
        vehicle->throttleInput = std::clamp(error * 0.15f + integral_ * 0.05f, 0.0f, 1.0f);
        vehicle->brakeInput = 0;
        vehicle->handbrakeInput = 0;
    } else {
        // Throttle built up earlier must not push the vehicle on once braking ends.
        integral_ = 0;
        slowDown(std::clamp(-error * 0.1f, 0.0f, 1.0f));
    }
}

void AIDriver::describe(engine::Layout<AIDriver>& l) {
    l.field(COACHLINE_FIELD(AIDriver, waypoints));
    l.field(COACHLINE_FIELD(AIDriver, route));
    l.field(COACHLINE_FIELD(AIDriver, targetSpeed));
    l.field(COACHLINE_FIELD(AIDriver, lookAhead));
    l.field(COACHLINE_FIELD(AIDriver, reachRadius));
    l.field(COACHLINE_FIELD(AIDriver, cornerSpeed));
    l.field(COACHLINE_FIELD(AIDriver, loop));
    l.field(COACHLINE_FIELD(AIDriver, stopAtEnd));
    l.op("restart", &AIDriver::restart);
}

}  // namespace kit
