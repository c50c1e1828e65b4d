#pragma once

namespace route {

// Registers the route mode's component types with the engine, so that
// layout files can name them, and the "route" mode of the autoplay.
void registerRouteComponents();

}  // namespace route
