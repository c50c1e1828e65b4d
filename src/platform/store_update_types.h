#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// How the store answers a request for update information.
enum class UpdateErrorCode {
    NoError,
    ErrorUnknown,
    ErrorApiNotAvailable,
    ErrorInvalidRequest,
    ErrorUpdateNotAllowed,
    ErrorStoreNotFound,
    ErrorInternalError,
};

// Whether the store holds a newer build of the game.
enum class UpdateAvailability { Unknown, UpdateNotAvailable, UpdateAvailable, UpdateInProgress };

// How a started update flow ended.
enum class UpdateFlowResult { Succeeded, Canceled, Failed };

std::string updateErrorCodeName(UpdateErrorCode code);
std::optional<UpdateErrorCode> updateErrorCodeFromName(std::string_view name);
const std::vector<std::string>& updateErrorCodeNames();

std::string updateAvailabilityName(UpdateAvailability availability);
std::optional<UpdateAvailability> updateAvailabilityFromName(std::string_view name);
const std::vector<std::string>& updateAvailabilityNames();

std::string updateFlowResultName(UpdateFlowResult result);
std::optional<UpdateFlowResult> updateFlowResultFromName(std::string_view name);
const std::vector<std::string>& updateFlowResultNames();

}  // namespace platform
