#pragma once

#include <string>
#include <string_view>

namespace engine {

// A value of the deployment (an ad unit id, a key) as the log and the transcript show it: never in
// full, but enough to tell two apart and to find the one meant in settings: "..." and its last four
// characters (fewer, up to half of a short value), then "#" and four hex digits of a hash of the whole.
// An empty value shows as "".
std::string elided(std::string_view secret);

}  // namespace engine
