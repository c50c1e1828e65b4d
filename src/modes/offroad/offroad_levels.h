#pragma once

// The ten offroad levels as the offroad controller sees them, and where
// things sit in its lists. Levels count from 0, as
// LevelSelectionoffroad::LevelNo does.
namespace offroad {

inline constexpr int kLevelCount = 10;

inline bool inTable(int level) {
    return level >= 0 && level < kLevelCount;
}

// Odd levels ask for a rating before the reward; even ones go straight to it.
inline bool asksForRating(int level) {
    return level % 2 != 0;
}

// Memory bands, in MB of system memory.
inline constexpr int kRichMemoryMB = 5000;        // above: richest quality, sun, traffic and balloons
inline constexpr int kMiddleMemoryMB = 3000;      // above: middle quality, and fog where a level has it
inline constexpr int kWeatherMemoryMB = 4096;     // above: the skies bring their own light and effects
inline constexpr int kSkipExtrasMemoryMB = 2050;  // above: a skipped intro shows the level's extras

// The sound list, by position.
inline constexpr int kLevel1Intro = 0;
inline constexpr int kBoardingChatter = 1;
inline constexpr int kDoor = 2;
inline constexpr int kHorn = 3;
inline constexpr int kLevel3IntroEnd = 4;
inline constexpr int kRainLoop = 7;
inline constexpr int kSeatbeltPrompt = 8;
inline constexpr int kWindowPrompt = 9;
inline constexpr int kFirstAnnouncement = 9;  // announcements 1..5 are sounds 9..13
inline constexpr int kLevel7Intro = 11;
inline constexpr int kLevel4IntroEnd = 17;
inline constexpr int kCheckpointChime = 19;
inline constexpr int kLevel3Intro = 28;
inline constexpr int kLevel0SecondShot = 31;
inline constexpr int kLevel0FirstShot = 32;  // also the long stop of the "pulltrigger" zone
inline constexpr int kLevel4IntroA = 33;
inline constexpr int kLevel4IntroB = 34;
inline constexpr int kCarCrash = 35;
inline constexpr int kHorn2 = 36;
inline constexpr int kArrivalChime = 37;
inline constexpr int kLevel0Ambience = 38;
inline constexpr int kSoundCount = 39;
inline constexpr int kAnnouncementCount = 5;

// Other lists, by the positions the controller uses.
inline constexpr int kCameraCount = 12;      // Level_cams
inline constexpr int kPeopleCount = 7;       // idlepeople, walkpeople
inline constexpr int kCheckpointBanner = 0;  // extraob
inline constexpr int kLevel2Prop = 1;
inline constexpr int kLevel3Prop = 2;
inline constexpr int kArrivalProp = 3;
inline constexpr int kExtraCount = 4;
inline constexpr int kRainEffect = 0;  // skyboxobjects
inline constexpr int kSnowEffect = 1;
inline constexpr int kDaySky = 0;  // skyboxesmat
inline constexpr int kEveningSky = 1;
inline constexpr int kStormSky = 2;  // rain and snow

// The vehicle's children by position, and its wheel holder by name.
inline constexpr int kDropOffView = 0;
inline constexpr int kSeatedPassengers = 1;
inline constexpr int kLeavingPassengers = 2;
inline constexpr int kPassengersOff = 1;  // child of the drop-off view
inline constexpr const char* kWheelColliders = "Wheel Colliders";
inline constexpr int kCheckpointFlash = 4;  // child of the driving camera's object

inline constexpr int kCompletionCoins = 500;
inline constexpr float kBrakeDrag = 10.0f;
inline constexpr float kDrivingDrag = 0.01f;
inline constexpr float kPedalUpDrag = 0.4f;
inline constexpr float kFogDensity = 0.01f;
inline constexpr float kToComplete = 4.0f;  // from the engine stopping to the victory panel

}  // namespace offroad
