#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace presentation {

// Local time as a tick count: 100-nanosecond intervals since midnight at the
// start of 1 January of year 1, on the local clock (`utcOffset` ahead of UTC).
int64_t localTicks(std::chrono::system_clock::time_point t, std::chrono::seconds utcOffset);
// The local clock's offset from UTC at that moment.
std::chrono::seconds localUtcOffset(std::chrono::system_clock::time_point t);

// "Screenshot_<ticks>.png" for a photo taken at `t`.
std::string photoFileName(std::chrono::system_clock::time_point t);

}  // namespace presentation
