#pragma once

namespace kit {

// Registers the vehicle kit's components (and its two extensions for the
// seated driver and the wheels) so that layouts can name them.
void registerKitComponents();

}  // namespace kit
