/*
 * Gives the current time, either the system clock plus an offset or a fixed moment, and converts
 * times to and from local text.
 */
#include "engine/wall_clock.h"

#include <cstdio>
#include <ctime>

namespace engine {

WallClock::TimePoint WallClock::now() const {
    if (fixed_) return *fixed_;
    return std::chrono::system_clock::now() + offset_;
}

void WallClock::advance(std::chrono::seconds by) {
    // A fixed clock moves its set time and leaves the offset alone, so after release() the clock
    // runs with the offset it had before.
    if (fixed_) {
        *fixed_ += by;
    } else {
        offset_ += by;
    }
}

std::string WallClock::formatLocal(TimePoint t) {
    std::time_t seconds = std::chrono::system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&seconds, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
    return buf;
}

std::optional<WallClock::TimePoint> WallClock::parseLocal(const std::string& text) {
    std::tm local{};
    // Filled by %n with the characters read, so trailing text is refused: a valid 19-character
    // date followed by "x" reads 19 of 20.
    int consumed = 0;
    if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d%n", &local.tm_year, &local.tm_mon, &local.tm_mday,
                    &local.tm_hour, &local.tm_min, &local.tm_sec, &consumed) != 6 ||
        static_cast<size_t>(consumed) != text.size())
        return std::nullopt;
    if (local.tm_mon < 1 || local.tm_mon > 12 || local.tm_mday < 1 || local.tm_mday > 31 ||
        local.tm_hour > 23 || local.tm_min > 59 || local.tm_sec > 60)
        return std::nullopt;
    // tm counts years from 1900 and months from 0.
    local.tm_year -= 1900;
    local.tm_mon -= 1;
    // Lets mktime work out whether daylight saving applies on that date.
    local.tm_isdst = -1;
    std::time_t seconds = std::mktime(&local);
    if (seconds == -1) return std::nullopt;
    // Years far from now do not fit the clock's nanosecond count.
    constexpr auto kReach = std::chrono::duration_cast<std::chrono::seconds>(TimePoint::duration::max());
    if (seconds > kReach.count() || seconds < -kReach.count()) return std::nullopt;
    return std::chrono::system_clock::from_time_t(seconds);
}

}  // namespace engine
