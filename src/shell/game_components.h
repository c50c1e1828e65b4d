#pragma once

namespace shell {

// Registers every component type of the game shell with the engine's type
// registry, so that layout files can name them.
void registerShellComponents();

}  // namespace shell
