/*
 * Reads an animator's named parameters without adding missing names, so an unset one reads as
 * false or zero, and lists its described fields.
 */
#include "engine/animator.h"

namespace engine {

bool Animator::getBool(std::string_view name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

float Animator::getFloat(std::string_view name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

int Animator::getInteger(std::string_view name) const {
    auto it = ints_.find(name);
    return it == ints_.end() ? 0 : it->second;
}

// Setting a trigger twice gives 2; reading does not reset it.
int Animator::triggerCount(std::string_view name) const {
    auto it = triggers_.find(name);
    return it == triggers_.end() ? 0 : it->second;
}

// Parameters, trigger and play counts, and IK goals are not listed here.
void Animator::describe(Layout<Animator>& l) {
    l.field(COACHLINE_FIELD(Animator, speed));
    l.field("state", &Animator::state_);
}

}  // namespace engine
