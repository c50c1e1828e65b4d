#pragma once

namespace offroad {

// Registers the offroad mode's component types and its autoplay mode "offroad".
void registerOffroadComponents();

}  // namespace offroad
