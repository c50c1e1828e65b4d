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

// A trophy the size of its cylinder, in its colour: a dark plinth, a stem, a cup wider at its rim, two
// handles.
Mesh buildTrophy(const engine::Vec3& size, const engine::Color& metal);
// A lit sign on a bus's roof the size of its box: a dark frame round two glowing faces, one each side,
// with a line of lettering; it lights with the Sign group.
Mesh buildRoofSign(const engine::Vec3& size);

}  // namespace art
