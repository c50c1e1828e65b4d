#pragma once

namespace menus {

// Registers the screens between start-up and driving with the engine's type
// registry, so that layout files can name them.
void registerMenuComponents();

}  // namespace menus
