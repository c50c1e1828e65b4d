/*
 * Turns the store-update enumerations into names and back. One list per enumeration serves both
 * directions: a value is the index of its name, and fromName searches the same list for the way
 * back. A new enumerator therefore needs its name at the same position in the list.
 */
#include "platform/store_update_types.h"

namespace platform {

namespace {
// Casts the index of the matching name to E. The match is exact: "Canceled" is at index 1 of the
// flow results and gives UpdateFlowResult::Canceled, while "canceled" gives nullopt.
template <class E>
std::optional<E> fromName(const std::vector<std::string>& names, std::string_view name) {
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<E>(i);
    return std::nullopt;
}
}  // namespace

// Each list is in the order of its enumeration.
const std::vector<std::string>& updateErrorCodeNames() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const std::vector<std::string> names = {
        "NoError",
        "ErrorUnknown",
        "ErrorApiNotAvailable",
        "ErrorInvalidRequest",
        "ErrorUpdateNotAllowed",
        "ErrorStoreNotFound",
        "ErrorInternalError",
    };
    return names;
}
std::string updateErrorCodeName(UpdateErrorCode code) {
    // at() throws std::out_of_range for a value that has no name in the list.
    return updateErrorCodeNames().at(static_cast<size_t>(code));
}
std::optional<UpdateErrorCode> updateErrorCodeFromName(std::string_view name) {
    return fromName<UpdateErrorCode>(updateErrorCodeNames(), name);
}

const std::vector<std::string>& updateAvailabilityNames() {
    static const std::vector<std::string> names = {"Unknown", "UpdateNotAvailable", "UpdateAvailable",
                                                   "UpdateInProgress"};
    return names;
}
std::string updateAvailabilityName(UpdateAvailability availability) {
    return updateAvailabilityNames().at(static_cast<size_t>(availability));
}
std::optional<UpdateAvailability> updateAvailabilityFromName(std::string_view name) {
    return fromName<UpdateAvailability>(updateAvailabilityNames(), name);
}

const std::vector<std::string>& updateFlowResultNames() {
    static const std::vector<std::string> names = {"Succeeded", "Canceled", "Failed"};
    return names;
}
std::string updateFlowResultName(UpdateFlowResult result) {
    return updateFlowResultNames().at(static_cast<size_t>(result));
}
std::optional<UpdateFlowResult> updateFlowResultFromName(std::string_view name) {
    return fromName<UpdateFlowResult>(updateFlowResultNames(), name);
}

}  // namespace platform
