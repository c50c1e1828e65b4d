#pragma once

#include "modes/common/memory_bands.h"
#include "modes/offroad/offroad_places.h"  // counts, sound list, vehicle children: tools/places/offroad.json

// The ten offroad levels as the offroad controller sees them, and where
// things sit in its lists. Levels count from 0, as
// LevelSelectionoffroad::LevelNo does.
namespace offroad {

inline bool inTable(int level) {
    return level >= 0 && level < kLevelCount;
}

// Odd levels ask for a rating before the reward; even ones go straight to it.
inline bool asksForRating(int level) {
    return level % 2 != 0;
}

// Memory bands, in MB of system memory, from the ones every mode shares.
// Above: richest quality, sun, traffic and balloons.
inline constexpr int kRichMemoryMB = modes::kSceneBands.roomy;
// Above: middle quality, and fog where a level has it.
inline constexpr int kMiddleMemoryMB = modes::kSceneBands.middle;
// Above: the skies bring their own light and effects.
inline constexpr int kWeatherMemoryMB = modes::kRichSkyMemoryMB;
// Above: a skipped intro shows the level's extras.
inline constexpr int kSkipExtrasMemoryMB = modes::kCityBands.middle;

// Other lists, by the positions the controller uses.
inline constexpr int kCheckpointBanner = 0;  // extraob
inline constexpr int kLevel2Prop = 1;
inline constexpr int kLevel3Prop = 2;
inline constexpr int kArrivalProp = 3;
inline constexpr int kRainEffect = 0;  // skyboxobjects
inline constexpr int kSnowEffect = 1;
inline constexpr int kDaySky = 0;  // skyboxesmat
inline constexpr int kEveningSky = 1;
inline constexpr int kStormSky = 2;  // rain and snow

// The vehicle's children by position are declared in tools/places/offroad.json; below them, and its
// wheel holder by name:
inline constexpr int kPassengersOff = 1;  // child of the drop-off view
inline constexpr const char* kWheelColliders = "Wheel Colliders";
inline constexpr int kCheckpointFlash = 4;  // child of the driving camera's object

inline constexpr int kCompletionCoins = 500;
inline constexpr float kBrakeDrag = 10.0f;
inline constexpr float kDrivingDrag = 0.01f;
inline constexpr float kPedalUpDrag = 0.4f;
inline constexpr float kFogDensity = 0.01f;
inline constexpr float kToComplete = 4.0f;  // from the engine stopping to the victory panel

// ---- Per-level steps ----

inline constexpr int kNone = -1;  // an unused slot of the step tables

enum class Weather { Clear, Snow, Fog };
enum class Intro { None, Level0, Level1, Level2, Level3, Boarding, Traffic };
enum class Wheels { Untouched, Off, Cycled };  // Cycled: off, then straight back on

// How a level starts. A held level (one with an intro camera) keeps the
// player's view on that camera until its intro ends; the others drive at once.
// Lists of indices are padded with kNone; write every slot of them.
struct LevelStart {
    Weather weather = Weather::Clear;
    int camera = kNone;              // Level_cams shown for the intro, or kNone: drive at once
    int sounds[2] = {kNone, kNone};  // played at the start
    bool skipButton = false;
    bool seated = false;  // the vehicle's seated passengers show from the start
    int prop = kNone;     // extraob shown for the intro
    Wheels wheels = Wheels::Untouched;
    Intro intro = Intro::None;
    float boardingWait = 0;      // Intro::Boarding: seconds before the people board
    int boardingPeople = kNone;  // Intro::Boarding: which idle and walking people
    bool hideTraffic = false;    // a level that drives at once hides its traffic
    int panel = kNone;           // instructionpanel shown when driving at once
    bool checkpoint = false;     // the level's checkpoints show when driving at once
    bool richBalloons = false;   // its balloons too, on the richest devices
};

inline constexpr LevelStart kLevelStarts[kLevelCount] = {
    {.camera = 0, .sounds = {kLevel0FirstShot, kLevel0Ambience}, .skipButton = true, .intro = Intro::Level0},
    {.weather = Weather::Snow,
     .camera = 3,
     .sounds = {kLevel1Intro, kNone},
     .skipButton = true,
     .wheels = Wheels::Off,
     .intro = Intro::Level1},
    {.weather = Weather::Fog,
     .camera = 4,
     .sounds = {kLevel3Intro, kNone},
     .skipButton = true,
     .seated = true,
     .prop = kLevel2Prop,
     .wheels = Wheels::Off,
     .intro = Intro::Level2},
    {.camera = 6,
     .sounds = {kLevel4IntroA, kLevel4IntroB},
     .skipButton = true,
     .wheels = Wheels::Off,
     .intro = Intro::Level3},
    {.camera = 7,
     .sounds = {kBoardingChatter, kNone},
     .wheels = Wheels::Off,
     .intro = Intro::Boarding,
     .boardingWait = 3.5f,
     .boardingPeople = 3},
    {.weather = Weather::Snow,
     .camera = 8,
     .sounds = {kBoardingChatter, kNone},
     .wheels = Wheels::Off,
     .intro = Intro::Boarding,
     .boardingWait = 4.5f,
     .boardingPeople = 4},
    {.weather = Weather::Fog,
     .camera = 10,
     .sounds = {kLevel7Intro, kNone},
     .wheels = Wheels::Off,
     .intro = Intro::Boarding,
     .boardingWait = 6.5f,
     .boardingPeople = 5},
    {.wheels = Wheels::Cycled, .hideTraffic = true, .panel = 2},
    {.seated = true,
     .wheels = Wheels::Off,
     .intro = Intro::Traffic,
     .hideTraffic = true,
     .panel = 0,
     .checkpoint = true},
    {.weather = Weather::Fog,
     .seated = true,
     .wheels = Wheels::Cycled,
     .panel = 0,
     .checkpoint = true,
     .richBalloons = true},
};

// What the skip button undoes and brings, for the levels that have one.
inline constexpr int kSkipLevelCount = 4;

struct LevelSkip {
    int cameras[3];               // Level_cams hidden
    int sounds[5];                // stopped
    int people = kNone;           // idlepeople and walkpeople hidden
    int prop = kNone;             // extraob hidden
    bool wheelsBack = false;      // the wheel colliders come back on
    bool seatedAndArrow = false;  // seated passengers, the first panel and the first arrow show
    bool destination = false;     // the second panel, the level's third prop and the second destination show
    bool extras = false;          // checkpoints, balloons and traffic show on a device with the memory
};

inline constexpr LevelSkip kLevelSkips[kSkipLevelCount] = {
    {.cameras = {0, 1, 2},
     .sounds = {kLevel0Ambience, kBoardingChatter, kDoor, kLevel0FirstShot, kLevel0SecondShot},
     .people = 0,
     .seatedAndArrow = true,
     .extras = true},
    {.cameras = {3, kNone, kNone},
     .sounds = {kLevel1Intro, kNone, kNone, kNone, kNone},
     .people = 1,
     .wheelsBack = true,
     .seatedAndArrow = true,
     .extras = true},
    {.cameras = {4, kNone, kNone},
     .sounds = {kLevel3Intro, kLevel3IntroEnd, kNone, kNone, kNone},
     .prop = kLevel2Prop,
     .wheelsBack = true},
    {.cameras = {6, kNone, kNone},
     .sounds = {kLevel4IntroA, kLevel4IntroB, kLevel4IntroEnd, kNone, kNone},
     .prop = kLevel2Prop,
     .wheelsBack = true,
     .destination = true,
     .extras = true},
};

}  // namespace offroad
