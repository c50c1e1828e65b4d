#pragma once

#include <array>
#include <optional>

namespace modes {

// How far behind and how high the chase camera rides.
struct ChaseView {
    float distance;
    float height;
};

// The garage sells three models, each in two liveries: vehicles i and i + 3
// are the same model and share one chase view.
inline constexpr int kGarageModels = 3;
inline constexpr int kGarageVehicles = 2 * kGarageModels;
using ChaseViewsByModel = std::array<ChaseView, kGarageModels>;

// An index outside the garage has no view; the camera keeps its own.
constexpr std::optional<ChaseView> chaseViewFor(const ChaseViewsByModel& views, int vehicle) {
    if (vehicle < 0 || vehicle >= kGarageVehicles) return std::nullopt;
    return views[vehicle % kGarageModels];
}

}  // namespace modes
