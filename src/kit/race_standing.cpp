/*
 * Ranks buses by finding each one's nearest point on the road and comparing how far along it lies.
 * Nothing is kept between calls.
 */
#include "kit/race_standing.h"

#include <algorithm>
#include <limits>

namespace kit {

namespace {
engine::Vec3 flat(const engine::Vec3& v) {
    return {v.x, 0, v.z};
}
}  // namespace

float distanceAlongRoad(const std::vector<engine::Vec3>& road, const engine::Vec3& at) {
    // With no leg to measure, everyone is at 0 and the player's position stays 1.
    if (road.size() < 2) return 0;
    float bestDistance = std::numeric_limits<float>::max(), bestAlong = 0, travelled = 0;
    for (size_t i = 0; i + 1 < road.size(); ++i) {
        engine::Vec3 ab = flat(road[i + 1] - road[i]);
        float lengthSquared = ab.dot(ab), length = ab.length();
        // The nearest point's share of the leg, held to its ends: on a leg 10 long, a point 4
        // along gives 40 / 100 = 0.4. A leg of almost no length takes 0 instead of dividing by
        // zero.
        float t =
            lengthSquared > 1e-6f ? std::clamp(flat(at - road[i]).dot(ab) / lengthSquared, 0.0f, 1.0f) : 0.0f;
        float d = flat(at - (road[i] + ab * t)).length();
        // On a tie (a corner's two legs) the later leg counts: the bus has rounded it.
        if (d <= bestDistance) {
            bestDistance = d;
            bestAlong = travelled + length * t;
        }
        travelled += length;
    }
    return bestAlong;
}

RaceStanding standingOnRoad(const std::vector<engine::Vec3>& road, const engine::Vec3& player,
                            const std::vector<engine::Vec3>& opponents) {
    RaceStanding s;
    s.buses = 1 + static_cast<int>(opponents.size());
    const float mine = distanceAlongRoad(road, player);
    float ahead = std::numeric_limits<float>::max(), behind = std::numeric_limits<float>::max();
    for (const engine::Vec3& o : opponents) {
        float theirs = distanceAlongRoad(road, o);
        // A bus exactly level counts as behind, so the player keeps the better place.
        if (theirs > mine) {
            ++s.position;
            ahead = std::min(ahead, theirs - mine);
        } else {
            behind = std::min(behind, mine - theirs);
        }
    }
    // With no opponents the gap keeps its 0 rather than the huge starting value.
    if (s.position > 1)
        s.gapMetres = ahead;
    else if (!opponents.empty())
        s.gapMetres = behind;
    return s;
}

}  // namespace kit
