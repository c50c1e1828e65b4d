/*
 * Converts dependency statuses to and from their names through one list, in which a status's
 * numeric value is its index.
 */
#include "platform/dependency_status.h"

namespace platform {

const std::vector<std::string>& dependencyStatusNames() {
    // In the order of the enumeration.
    static const std::vector<std::string> names = {
        "Available",           "UnavailableDisabled",   "UnavailableInvalid",
        "UnavailableMissing",  "UnavailablePermission", "UnavailableUpdaterequired",
        "UnavailableUpdating", "UnavailableOther",
    };
    return names;
}

std::string dependencyStatusName(DependencyStatus status) {
    // For a value outside the enumeration at() throws std::out_of_range and does not read past the
    // list.
    return dependencyStatusNames().at(static_cast<size_t>(status));
}

std::optional<DependencyStatus> dependencyStatusFromName(std::string_view name) {
    const auto& names = dependencyStatusNames();
    // The match is exact; the name at index 0 gives Available.
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<DependencyStatus>(i);
    return std::nullopt;
}

}  // namespace platform
