#pragma once

#include <optional>

#include "modes/classic/classic_places.h"  // counts, sound list, bus children: tools/places/classic.json
#include "modes/common/memory_bands.h"

// The nine classic city levels as their controller sees them, and where
// things sit in its lists. Levels count from 0, as
// LevelSelectionoffroad::LevelNo does.
namespace classic {

// One level's opening shot: the intro camera, the intro sound, the waiting
// and walking passengers, the waits between the steps and the seated group
// shown once the passengers are aboard.
struct IntroShot {
    int camera;            // Level_cams
    int sound;             // allsounds; kNoSound for none
    float soundDelay;      // seconds of the first wait before the sound plays
    float beforeBoarding;  // the whole first wait, sound delay included
    int idle;              // idlepeople hidden as they set off
    int walkers;           // walkpeople shown walking to the bus
    float beforeDoors;
    float doorsOpen;
    float afterClosing;  // 0: the driving view comes back as the doors close
    int seated;          // bus child shown once aboard
};

inline constexpr int kNoSound = -1;

inline constexpr IntroShot kIntroShots[kLevelCount] = {
    {0, 0, 10, 20, 0, 0, 3, 11, 0, 1},          {1, 5, 0, 2, 1, 1, 2, 12, 1.5f, 3},
    {2, 6, 0, 5, 2, 2, 2, 12, 1.5f, 5},         {3, 0, 10, 20, 3, 3, 3, 11, 0, 7},
    {4, 5, 0, 10, 5, 5, 3, 11, 2, 9},           {5, 6, 0, 2, 6, 6, 3, 11, 0, 1},
    {7, 0, 0, 2, 7, 8, 2, 12, 1.5f, 3},         {8, 6, 0, 2, 8, 9, 3, 11, 2, 7},
    {9, kNoSound, 0, 1, 9, 10, 2, 12, 1.5f, 3},
};

// Nothing per level runs for an index outside the table.
inline std::optional<IntroShot> introShot(int level) {
    if (level < 0 || level >= kLevelCount) return std::nullopt;
    return kIntroShots[level];
}

// Above this much system memory (MB) the level opens with its intro; at or
// below it, straight at the wheel with the lighter city.
inline constexpr int kIntroMemoryMB = modes::kCityBands.middle;
// Far clip plane of the driving camera in each city memory band; the small
// band also gets the lighter city.
inline constexpr modes::ByMemoryBand<float> kFarClipByMemory{150, 130, 70};

// Bus children (declared in tools/places/classic.json): the door view at the destination, then seated
// group k at odd child 2k - 1 and its alighting group at the even child after it.
inline constexpr int seatedGroup(int destination) {
    return 2 * destination - 1;
}
inline constexpr int alightingGroup(int destination) {
    return 2 * destination;
}

// The second pick-up stop and the cut scenes.
inline constexpr int kPickUpCamera = 6;          // Level_cams
inline constexpr int kPickUpWalkers = 7;         // walkpeople: two walkers, children 0 and 1
inline constexpr int kPickUpPose = 1;            // animationpositions
inline constexpr int kTrafficPose = 0;           // animationpositions
inline constexpr int kTrafficPassengers = 4;     // idlepeople and walkpeople
inline constexpr int kCelebrationScene = 0;      // cutscenes
inline constexpr int kTrafficScene = 1;          // cutscenes
inline constexpr int kCelebrationCamera = 0;     // cameras
inline constexpr int kPickUpSeatedAfter = 11;    // bus child shown after the second pick-up
inline constexpr int kPickUpLeavingGroup = 1;    // bus child hidden at the second pick-up
inline constexpr int kPickUpAlightingGroup = 2;  // bus child shown there

inline constexpr int kCompletionCoins = 500;
inline constexpr float kBrakeDrag = 10.0f;
inline constexpr float kDrivingDrag = 0.01f;

}  // namespace classic
