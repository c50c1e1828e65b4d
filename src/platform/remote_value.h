#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>

namespace platform {

// Where a remote configuration value came from: the activated server
// values, the defaults handed to the service, or neither.
enum class ValueSource { Static, Default, Remote };

// One value of the remote configuration service. The service keeps every
// value as text; the number and boolean readings are empty when the text
// does not convert.
class RemoteValue {
  public:
    RemoteValue() = default;
    RemoteValue(std::string text, ValueSource source) : text_(std::move(text)), source_(source) {}

    const std::string& text() const { return text_; }
    ValueSource source() const { return source_; }
    std::optional<double> asNumber() const;
    // "1", "true", "t", "yes", "y", "on" and "0", "false", "f", "no", "n",
    // "off" or an empty text, in any case; anything else does not convert.
    std::optional<bool> asBool() const;

  private:
    std::string text_;
    ValueSource source_ = ValueSource::Static;
};

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Error, Throttled };

struct FetchInfo {
    using TimePoint = std::chrono::system_clock::time_point;
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;  // no fetch has finished yet
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Error;
    TimePoint throttledEndTime{};
    TimePoint fetchTime{};  // of the last successful fetch
};

using RemoteDefaults = std::map<std::string, std::string>;

const char* lastFetchStatusName(LastFetchStatus status);
const char* fetchFailureReasonName(FetchFailureReason reason);

}  // namespace platform
