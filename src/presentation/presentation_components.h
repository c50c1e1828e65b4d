#pragma once

namespace presentation {

// Registers the sky, weather, camera and small effect components with the
// engine's type registry, so that layout files can name them.
void registerPresentationComponents();

}  // namespace presentation
