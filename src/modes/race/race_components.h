#pragma once

namespace race {

// The race mode's types and its autoplay levels.
void registerRaceComponents();

}  // namespace race
