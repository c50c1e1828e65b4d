#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// What the online services platform reports about its dependencies on the
// device; only Available lets it work.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};

std::string dependencyStatusName(DependencyStatus status);
std::optional<DependencyStatus> dependencyStatusFromName(std::string_view name);
const std::vector<std::string>& dependencyStatusNames();

}  // namespace platform
