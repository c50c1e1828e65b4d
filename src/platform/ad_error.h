#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Why the mediation SDK could not load or show an ad, by the SDK's own names.
enum class AdErrorCode {
    Unspecified,
    NoFill,
    AdLoadFailed,
    AdDisplayFailed,
    NetworkError,
    NetworkTimeout,
    NoNetwork,
    FullscreenAdNotReady,
    InvalidAdUnitId,
    SdkNotInitialized,
};

std::string adErrorCodeName(AdErrorCode code);
std::optional<AdErrorCode> adErrorCodeFromName(std::string_view name);
const std::vector<std::string>& adErrorCodeNames();

// An error as the SDK's load-failed and display-failed events report it.
struct AdError {
    AdErrorCode code = AdErrorCode::Unspecified;
    std::string message;

    // The SDK's standard message for a code.
    static AdError of(AdErrorCode code);
    // How the SDK renders the error as text: "NoFill: No ad is available for this ad unit".
    std::string text() const;
};

}  // namespace platform
