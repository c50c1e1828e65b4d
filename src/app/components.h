#pragma once

namespace app {

// Registers every component type of every layer, so that layout files can
// name any of them. Safe to call more than once.
void registerAllComponents();

}  // namespace app
