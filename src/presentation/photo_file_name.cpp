/*
 * Names a photo after the local wall clock: photoFileName() finds the UTC offset for the moment,
 * and localTicks() adds it and moves the count's origin from 1970 to year 1.
 */
#include "presentation/photo_file_name.h"

#include <ctime>

namespace presentation {

namespace {
// Ticks from 1 January of year 1 to 1 January 1970, both at midnight.
constexpr int64_t kTicksAtUnixEpoch = 621'355'968'000'000'000;
constexpr int64_t kTicksPerSecond = 10'000'000;
}  // namespace

int64_t localTicks(std::chrono::system_clock::time_point t, std::chrono::seconds utcOffset) {
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, kTicksPerSecond>>;
    // floor rounds down before 1970 too, where a plain cast would round toward zero. One second
    // after the epoch at offset 0 gives 621355968010000000.
    auto sinceEpoch = std::chrono::floor<Ticks>(t.time_since_epoch() + utcOffset);
    return kTicksAtUnixEpoch + sinceEpoch.count();
}

std::chrono::seconds localUtcOffset(std::chrono::system_clock::time_point t) {
    std::time_t seconds = std::chrono::system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&seconds, &local);
    return std::chrono::seconds(local.tm_gmtoff);
}

std::string photoFileName(std::chrono::system_clock::time_point t) {
    return "Screenshot_" + std::to_string(localTicks(t, localUtcOffset(t))) + ".png";
}

}  // namespace presentation
