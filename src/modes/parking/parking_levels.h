#pragma once

#include <optional>

#include "modes/parking/parking_places.h"  // counts, sound list, vehicle children: tools/places/parking.json

// The ten parking levels as the parking controller sees them, and where
// things sit in its lists. Levels count from 0, as
// LevelSelectionParking::LevelNo does.
namespace parking {

enum class Sky { Day, Rain, Evening };

inline constexpr Sky kLevelSkies[kLevelCount] = {Sky::Day,  Sky::Rain, Sky::Evening, Sky::Day, Sky::Day,
                                                 Sky::Rain, Sky::Day,  Sky::Rain,    Sky::Day, Sky::Rain};

inline std::optional<Sky> levelSky(int level) {
    if (level < 0 || level >= kLevelCount) return std::nullopt;
    return kLevelSkies[level];
}

// Odd levels ask for a rating before the reward; even ones go straight to it.
inline bool asksForRating(int level) {
    return level % 2 != 0;
}

// Sky materials and the floors of the two weathers.
inline constexpr int kDaySky = 0;
inline constexpr int kEveningSky = 1;
inline constexpr int kRainySky = 2;
inline constexpr int kClearFloor = 0;
inline constexpr int kWetFloor = 1;
inline constexpr int kRainEffect = 0;

inline constexpr int kCompletionCoins = 500;
inline constexpr float kBrakeDrag = 10.0f;
inline constexpr float kParkedToComplete = 6.0f;

}  // namespace parking
