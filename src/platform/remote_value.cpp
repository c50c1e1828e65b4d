/*
 * Reads a value's text as a number or a boolean afresh on each call, and gives the fetch
 * enumerations the names used for them in text.
 */
#include "platform/remote_value.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/number_text.h"

namespace platform {

std::optional<double> RemoteValue::asNumber() const {
    return parseNumber(text_);
}

// The whole lowered text must match: "YES" gives true, while "2" or " yes" with its leading space
// gives nothing.
std::optional<bool> RemoteValue::asBool() const {
    std::string lower = text_;
    // Taking the character as unsigned char matters, since tolower is undefined for negative
    // values other than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    static const std::array<const char*, 6> yes = {"1", "true", "t", "yes", "y", "on"};
    static const std::array<const char*, 7> no = {"0", "false", "f", "no", "n", "off", ""};
    if (std::find(yes.begin(), yes.end(), lower) != yes.end()) return true;
    if (std::find(no.begin(), no.end(), lower) != no.end()) return false;
    return std::nullopt;
}

const char* lastFetchStatusName(LastFetchStatus status) {
    switch (status) {
        case LastFetchStatus::Success:
            return "Success";
        case LastFetchStatus::Failure:
            return "Failure";
        case LastFetchStatus::Pending:
            return "Pending";
    }
    return "?";
}

const char* fetchFailureReasonName(FetchFailureReason reason) {
    return reason == FetchFailureReason::Throttled ? "Throttled" : "Error";
}

}  // namespace platform
