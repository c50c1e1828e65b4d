#pragma once

namespace classic {

// The classic city mode's types and its autoplay levels.
void registerClassicComponents();

}  // namespace classic
