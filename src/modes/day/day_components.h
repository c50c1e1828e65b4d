#pragma once

namespace day {

// The day city mode's types and its autoplay levels.
void registerDayComponents();

}  // namespace day
