#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace engine {

// The local wall clock (the daily reward's 24-hour cycle reads it). It runs
// with the system clock, shifted by whatever a test or script moved it, or
// stands still at a set time.
class WallClock {
  public:
    using TimePoint = std::chrono::system_clock::time_point;

    TimePoint now() const;
    void setFixed(TimePoint t) { fixed_ = t; }
    void release() { fixed_.reset(); }
    void advance(std::chrono::seconds by);
    bool fixed() const { return fixed_.has_value(); }

    // Local date and time as "YYYY-MM-DD HH:MM:SS", and back.
    static std::string formatLocal(TimePoint t);
    static std::optional<TimePoint> parseLocal(const std::string& text);

  private:
    std::optional<TimePoint> fixed_;
    std::chrono::seconds offset_{0};
};

}  // namespace engine
