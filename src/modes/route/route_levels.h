#pragma once

#include <optional>

#include "modes/common/chase_views.h"
#include "modes/route/route_places.h"  // kLevelCount: tools/places/route.json

// The six route levels as the level script sees them: which weather each
// plays in, how its intro shot is timed, and whether the driver starts on
// foot. Indices are the 0-based level index (LevelSelectionoffroad::LevelNo).
namespace route {

enum class Weather { Day, Rain, Night };

struct IntroShot {
    Weather weather;
    float firstWait;   // seconds before the double-speed button shows
    float buttonTime;  // seconds it stays; 0 on the level without one
    bool onFoot;
    int footIndex;  // on foot: index into manposition and bustrigger
    int propIndex;  // on foot: index into extraob of the walk props
};

inline constexpr IntroShot kIntroShots[kLevelCount] = {
    {Weather::Day, 5, 17, true, 0, 0},       // 23 s
    {Weather::Rain, 8, 21, false, -1, -1},   // 30 s
    {Weather::Night, 8, 13.5f, true, 1, 1},  // 22.5 s
    {Weather::Day, 10, 46, false, -1, -1},   // 57 s
    {Weather::Rain, 8, 12, true, 2, 4},      // 21 s
    {Weather::Night, 13, 0, false, -1, -1},  // 13 s, no button
};

// The level whose bus waits frozen until the engine button.
inline constexpr int kFrozenBusLevel = 2;
// The level whose intro has no double-speed button and keeps the time scale.
inline constexpr int kButtonlessIntroLevel = 5;

inline bool inTable(int level) {
    return level >= 0 && level < kLevelCount;
}

inline std::optional<IntroShot> introShot(int level) {
    if (!inTable(level)) return std::nullopt;
    return kIntroShots[level];
}

// How long a cut-scene group of the "cutscene" zone runs, per level; the
// levels without a group (3 to 5) only pause the bus.
inline std::optional<float> cutsceneSeconds(int level) {
    switch (level) {
        case 0:
            return 13.0f;
        case 1:
            return 24.0f;
        case 2:
            return 11.0f;
        default:
            return std::nullopt;
    }
}

// The bus child shown for seven seconds while passengers board through the
// pick-up panel, per level; level 5 shows none.
inline std::optional<int> pickUpBusChild(int level) {
    switch (level) {
        case 0:
        case 2:
        case 4:
            return 1;
        case 1:
        case 3:
            return 6;
        default:
            return std::nullopt;
    }
}

// The chase camera of each garage model.
using modes::ChaseView;
inline constexpr modes::ChaseViewsByModel kChaseViews{{{15.0f, 3.5f}, {13.5f, 3.2f}, {14.5f, 3.2f}}};

inline std::optional<ChaseView> chaseView(int busIndex) {
    return modes::chaseViewFor(kChaseViews, busIndex);
}

}  // namespace route
