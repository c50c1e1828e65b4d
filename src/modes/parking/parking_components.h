#pragma once

namespace parking {

// The parking mode's types and its autoplay levels.
void registerParkingComponents();

}  // namespace parking
