/*
 * Keeps a bus on the playable part of the level, called once per update with the road as it then
 * is. Each update first notes a new bus and widens the fence, then looks for a reason to put the
 * bus back. With no reason the bus is only held inside the fence; otherwise it is moved to the
 * nearest road point and its motion cleared. The last position is recorded after either move, so
 * the class does not mistake its own correction for a jump made by the level.
 */
#include "kit/bus_recovery.h"

#include <algorithm>
#include <limits>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/rigidbody.h"
#include "kit/vehicle_controller.h"

namespace kit {

namespace {
engine::Vec3 flat(const engine::Vec3& v) {
    return {v.x, 0, v.z};
}
}  // namespace

std::optional<RoadPoint> nearestRoadPoint(const std::vector<engine::Vec3>& road, const engine::Vec3& from,
                                          const engine::Vec3& fallbackAlong) {
    if (road.empty()) return std::nullopt;
    engine::Vec3 fallback = flat(fallbackAlong).normalized();
    // A direction with no level part, such as straight up, cannot be used as a heading.
    if (fallback.length() < 0.5f) fallback = {0, 0, 1};
    if (road.size() == 1) return RoadPoint{road[0], fallback};
    RoadPoint best;
    float bestDistance = std::numeric_limits<float>::max();
    for (size_t i = 0; i + 1 < road.size(); ++i) {
        const engine::Vec3 a = road[i], b = road[i + 1];
        engine::Vec3 ab = flat(b - a);
        float lengthSquared = ab.dot(ab);
        // The share of the segment at which `from` lies, held to its ends: from (0,0,0) to
        // (10,0,0), a bus at (4,5,3) gives 0.4, so the point (4,0,0) at a distance of 3. Two
        // waypoints in the same place would divide by zero and give 0 instead.
        float t =
            lengthSquared > 1e-6f ? std::clamp(flat(from - a).dot(ab) / lengthSquared, 0.0f, 1.0f) : 0.0f;
        engine::Vec3 p = engine::Vec3::lerp(a, b, t);
        float d = flat(from - p).length();
        // On a tie the earlier segment wins, so at a corner the road runs the way it came in.
        if (d < bestDistance) {
            bestDistance = d;
            best.position = p;
            best.along = lengthSquared > 1e-6f ? ab.normalized() : fallback;
        }
    }
    return best;
}

std::string BusRecovery::update(VehicleController& bus, const std::vector<engine::Vec3>& road, float dt,
                                bool resetPressed) {
    engine::Transform& t = bus.object().transform();
    // The stored pointer is only compared, never followed, so it may outlive its bus.
    if (bus_ != &bus) {
        // A new bus (or the first look at one): where it stands is its safe place.
        bus_ = &bus;
        start_ = t.position();
        startAlong_ = t.forward();
        onSide_ = 0;
        fenceMin_ = fenceMax_ = start_;
        last_ = start_;
        atFence_ = false;
    }
    // The fence only grows while the bus stays the same: points of an earlier road remain inside
    // it.
    for (const engine::Vec3& p : road) widenFence(p);
    constexpr float kTeleport = 25;  // metres in one update
    // Must come before holdInside, which would otherwise drag the bus back from where the level
    // put it.
    if (flat(t.position() - last_).length() > kTeleport) widenFence(t.position());
    float lowest = start_.y;
    for (const engine::Vec3& p : road) lowest = std::min(lowest, p.y);
    // An up axis below 0.35 means a tilt of more than about 70 degrees. One upright update clears
    // the timer, so the 3 s must be unbroken.
    bool onSide = t.up().y < 0.35f;
    onSide_ = onSide ? onSide_ + dt : 0;

    std::string why;
    if (resetPressed)
        why = "the reset key";
    else if (t.position().y < lowest - kBelowWorld)
        why = "it fell below the world";
    else if (onSide_ >= kOnSideSeconds)
        why = "it lay on its side for 3 s";
    if (why.empty()) {
        holdInside(bus);
        last_ = t.position();
        return why;
    }

    // The start takes over when the road has no points, and its heading may also lack a level
    // part, hence the test below.
    RoadPoint place = nearestRoadPoint(road, t.position(), t.forward())
                          .value_or(RoadPoint{start_, flat(startAlong_).normalized()});
    if (place.along.length() < 0.5f) place.along = {0, 0, 1};
    t.setPosition(place.position + engine::Vec3{0, kLift, 0});
    t.setRotation(engine::Quat::lookRotation(place.along));
    // Otherwise the bus would go on falling or tumbling from its new place.
    if (auto body = bus.body()) {
        body->setVelocity({});
        body->setAngularVelocity({});
    }
    // The time on its side starts over, so the bus is not put back again on the next update.
    onSide_ = 0;
    last_ = t.position();
    engine::Engine::current().transcript().add("bus", "back on the road: " + why);
    return why;
}

void BusRecovery::widenFence(const engine::Vec3& p) {
    // The box is level; the zero heights are never used as limits.
    fenceMin_ = {std::min(fenceMin_.x, p.x), 0, std::min(fenceMin_.z, p.z)};
    fenceMax_ = {std::max(fenceMax_.x, p.x), 0, std::max(fenceMax_.z, p.z)};
}

bool BusRecovery::holdInside(VehicleController& bus) {
    engine::Transform& t = bus.object().transform();
    const engine::Vec3 at = t.position(), low = fenceMin(), high = fenceMax();
    // Height is kept. With a start at x 0 and a road reaching x 100, the bus may go from -40 to
    // 140: at 143 it is set back to 140.
    engine::Vec3 inside{std::clamp(at.x, low.x, high.x), at.y, std::clamp(at.z, low.z, high.z)};
    const bool outside = inside.x != at.x || inside.z != at.z;
    if (outside) {
        t.setPosition(inside);
        if (auto body = bus.body()) {
            engine::Vec3 v = body->velocity();
            // Only speed directed outwards is taken, so the bus can slide along the fence or drive
            // back in.
            if ((at.x < low.x && v.x < 0) || (at.x > high.x && v.x > 0)) v.x = 0;
            if ((at.z < low.z && v.z < 0) || (at.z > high.z && v.z > 0)) v.z = 0;
            body->setVelocity(v);
        }
        // Noted once on arrival rather than on every update spent against the fence.
        if (!atFence_)
            engine::Engine::current().transcript().add("bus", "stopped at the edge of the play area");
    }
    atFence_ = outside;
    return outside;
}

}  // namespace kit
