#pragma once

#include <string_view>

// Where things sit on a route bus and in the level's sound list: the level
// script addresses them by position, the layout puts them there.
namespace route {

// Children of each bus object, by position.
inline constexpr int kBoardingGroups = 0;   // one group per level index modulo 5
inline constexpr int kAlightingGroups = 1;  // the same rule
inline constexpr int kDropOffView = 2;      // door view at the destination, with a camera
inline constexpr int kStopView = 3;         // door view at the stop, with a camera
inline constexpr int kSeatedHolder = 4;     // its child 0: the seated passengers
inline constexpr int kCheckpointEffect = 5;
inline constexpr int kMarkerGroups = 6;  // marker group L is child L
inline constexpr int kPassengerGroupCycle = 5;
// A descendant at any depth: the bus lights, switched on with the engine.
inline constexpr std::string_view kLightsName = "Lights";

// The level's sound list, by position.
inline constexpr int kDoorSound = 0;
inline constexpr int kOnFootAmbience = 2;
inline constexpr int kDriveStart = 3;
inline constexpr int kStraightPrompt = 4;
inline constexpr int kRightPrompt = 5;
inline constexpr int kLeftPrompt = 6;
inline constexpr int kHorn1 = 7;  // also the loop of the cloudy and snow skies
inline constexpr int kHorn2 = 8;
inline constexpr int kHorn3 = 9;
inline constexpr int kHorn4 = 10;
inline constexpr int kBoardingSound = 11;
inline constexpr int kZoneChime = 12;
inline constexpr int kDrivingMusic = 13;
inline constexpr int kDestinationChime = 14;
inline constexpr int kSoundCount = 15;

// Linear drag of the bus body: what the mode drives with, a brake, and the
// hard stop behind the pause panel.
inline constexpr float kDrivingDrag = 0.01f;
inline constexpr float kBrakeDrag = 10.0f;
inline constexpr float kPauseDrag = 50.0f;

}  // namespace route
