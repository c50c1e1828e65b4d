#pragma once

#include <array>
#include <optional>

#include "modes/common/chase_views.h"
#include "modes/day/day_places.h"      // counts and the sound list: tools/places/day.json
#include "modes/route/route_places.h"  // the bus: the day city drives the route mode's buses

// The fixed per-level tables of the day city mode's ten levels (0 to 9).
namespace day {

using route::kPassengerGroupCycle;

inline bool inTable(int level) {
    return level >= 0 && level < kLevelCount;
}

enum class Weather { None, Day, Rain, Night };

struct IntroShot {
    Weather weather;
    int camera;
    int sound;
    float length;
    int markerGroup;
};

inline constexpr std::array<IntroShot, kLevelCount> kIntroShots{{
    {Weather::Day, 0, 0, 12, 0},
    {Weather::Rain, 1, 15, 9, 1},
    {Weather::Night, 2, 16, 10, 2},
    {Weather::Day, 3, 16, 10, 3},
    {Weather::Rain, 5, 0, 9, 4},
    {Weather::Night, 7, 16, 10, 5},
    {Weather::Day, 10, 15, 9, 0},
    {Weather::Rain, 11, 16, 10, 1},
    {Weather::Night, 12, 15, 10, 2},
    {Weather::None, 13, 16, 10, 3},
}};

// What the skip hides and shows; -1 ends a short list.
struct SkipStep {
    std::array<int, 3> camerasHidden;
    std::array<int, 2> soundsStopped;
    int vehicleChild;
    int instructionPanel;
};

inline constexpr std::array<SkipStep, kLevelCount> kSkipSteps{{
    {{0, 1, 2}, {0, 4}, 2, 0},
    {{3, 4, -1}, {15, 16}, 4, 0},
    {{6, 7, 8}, {21, 22}, 6, 0},
    {{9, -1, -1}, {1, -1}, 8, 1},
    {{11, 12, -1}, {5, -1}, 10, 2},
    {{14, 15, -1}, {5, 1}, 4, 0},
    {{17, 18, -1}, {5, 1}, 6, 0},
    {{19, -1, -1}, {5, 1}, 14, 0},
    {{20, 21, -1}, {5, 1}, 2, 0},
    {{22, 23, -1}, {5, 1}, 4, 0},
}};

// The route arrows switched when boarding ends; -1 is none.
struct ArrowSwitch {
    int hidden;
    int shown;
};
inline constexpr std::array<ArrowSwitch, kLevelCount> kBoardingArrows{{
    {3, 4},
    {5, 6},
    {7, 8},
    {9, 10},
    {0, 1},
    {-1, 12},
    {-1, 13},
    {-1, 14},
    {-1, 15},
    {-1, 16},
}};

// The chase camera of each garage model in the day city.
using modes::ChaseView;
inline constexpr modes::ChaseViewsByModel kChaseViews{{{18.0f, 4.0f}, {15.5f, 3.8f}, {16.0f, 3.5f}}};

inline std::optional<ChaseView> chaseView(int vehicle) {
    return modes::chaseViewFor(kChaseViews, vehicle);
}

// Vehicle children by position, as tools/places/route.json declares them for the route buses.
using route::kAlightingGroups;
using route::kBoardingGroups;
using route::kCheckpointEffect;
using route::kDropOffView;
using route::kMarkerGroups;
using route::kSeatedHolder;
using route::kStopView;

inline constexpr float kDrivingDrag = 0.01f;
inline constexpr float kBrakeDrag = 10;

}  // namespace day
