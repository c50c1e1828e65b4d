#pragma once

#include <string>

#include "art/mesh.h"

namespace art {

// What tells one bus of the fleet from another.
enum class BusStyle { City, Coach, School, Shuttle };

struct BusLook {
    engine::Vec3 size{2.5f, 2.6f, 11};  // the body's box: width, height, length
    engine::Color body{0.95f, 0.7f, 0.1f, 1};
    engine::Color livery{1, 1, 1, 1};
    BusStyle style = BusStyle::City;
    float clearance = 0;                       // from the box's bottom to the body's underside
    float frontAxle = 3.8f, rearAxle = -3.8f;  // along the body, metres from its centre
    float wheelRadius = 0.5f;
    float wheelTop = -0.7f;  // the wheel's top at rest, in the body's frame
    std::string key() const;
};

// A bus built by code: the body with its lamps (one mesh), a door leaf (drawn twice,
// moved as the door opens) and one wheel (tyre, rim and hub, turning about its X axis).
struct BusModel {
    Mesh body;
    Mesh door;
    Mesh wheel;
    // The door's middle in the body's frame; each leaf sits `leafOffset` ahead of or
    // behind it when closed and moves out from the side and along it as it opens.
    engine::Vec3 doorCentre{};
    float leafOffset = 0.3f;
    engine::Vec3 doorOpenShift{};
};

BusModel buildBus(const BusLook& look);
// A wheel for a given radius and tyre width.
Mesh buildWheel(float radius, float width);

}  // namespace art
