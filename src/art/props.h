#pragma once

#include "art/mesh.h"

namespace art {

// Things by the road that the levels lay out as plain shapes, each centred on the shape it stands for.

// A traffic cone the size of its cylinder: a square rubber foot, an orange cone with two white bands.
Mesh buildTrafficCone(const engine::Vec3& size);
// A cow the size of its box, nose towards +Z: a body on four legs, a head with horns, an udder and a
// tail; black-and-white, brown or dun by `seed`.
Mesh buildCow(const engine::Vec3& size, int seed);

// A car park's lamp post the height of its cylinder: a tapered pole on a foot, two arms at the top, each
// with a lamp that lights with the Lamp group.
Mesh buildLampPost(float height);

}  // namespace art
