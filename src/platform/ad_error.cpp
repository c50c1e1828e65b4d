/*
 * Turns ad error codes into names and messages, and names back into codes, all from one constant
 * table. Lookups scan it from the front, and the list of names is built from it once, in table
 * order. An AdError made from a code takes the table's message, and its text puts the code's name
 * in front of whatever message it holds.
 */
#include "platform/ad_error.h"

#include <array>
#include <utility>

namespace platform {

namespace {

struct CodeEntry {
    AdErrorCode code;
    const char* name;
    const char* message;
};

// A new code needs a row here and a larger array size; without a row it would be reported as
// Unspecified.
constexpr std::array<CodeEntry, 10> kCodes = {{
    {AdErrorCode::Unspecified, "Unspecified", "An unspecified error occurred"},
    {AdErrorCode::NoFill, "NoFill", "No ad is available for this ad unit"},
    {AdErrorCode::AdLoadFailed, "AdLoadFailed", "The ad network failed to load an ad"},
    {AdErrorCode::AdDisplayFailed, "AdDisplayFailed", "The ad could not be displayed"},
    {AdErrorCode::NetworkError, "NetworkError", "The ad request failed on the network"},
    {AdErrorCode::NetworkTimeout, "NetworkTimeout", "The ad request timed out"},
    {AdErrorCode::NoNetwork, "NoNetwork", "The device is offline"},
    {AdErrorCode::FullscreenAdNotReady, "FullscreenAdNotReady", "No ad is loaded for this ad unit"},
    {AdErrorCode::InvalidAdUnitId, "InvalidAdUnitId", "The ad unit id is empty"},
    {AdErrorCode::SdkNotInitialized, "SdkNotInitialized", "The SDK has not been initialised"},
}};

const CodeEntry& entryOf(AdErrorCode code) {
    for (const auto& e : kCodes)
        if (e.code == code) return e;
    // A value without a row gets the first one, so Unspecified has to stay at the front.
    return kCodes[0];
}

}  // namespace

std::string adErrorCodeName(AdErrorCode code) {
    return entryOf(code).name;
}

std::optional<AdErrorCode> adErrorCodeFromName(std::string_view name) {
    // The match is exact, case included: "NoFill" gives a code, "nofill" gives nullopt.
    for (const auto& e : kCodes)
        if (name == e.name) return e.code;
    return std::nullopt;
}

const std::vector<std::string>& adErrorCodeNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& e : kCodes) out.emplace_back(e.name);
        return out;
    }();
    return names;
}

AdError AdError::of(AdErrorCode code) {
    return {code, entryOf(code).message};
}

std::string AdError::text() const {
    return adErrorCodeName(code) + ": " + message;
}

}  // namespace platform
