#pragma once

#include "engine/game_object.h"

namespace classic {

// A shown copy of a city environment laid out in the scene (kept hidden
// there as the original), made as a new root of the same scene at the
// original's pose. The copy carries the objects, their tags, poses, drawn
// shapes and screen rectangles, and the components a city is made of: box
// colliders and renderers. Any other component is left out with one line
// naming it and where it sits.
engine::Ref<engine::GameObject> copyEnvironment(const engine::GameObject& original);

}  // namespace classic
