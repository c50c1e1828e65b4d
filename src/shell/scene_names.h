#pragma once

#include <string_view>

// The scenes of the scene list by name, and how the game moves between them.
namespace scenes {

// The first two positions of the scene list; the start-up scene loads
// position 1 by number, not by name.
inline constexpr std::string_view kStartup = "Startup";
inline constexpr std::string_view kSplash = "Splash";
inline constexpr int kStartupPosition = 0;
inline constexpr int kSplashPosition = 1;

inline constexpr std::string_view kDailyReward = "DailyReward";
inline constexpr std::string_view kMainMenu = "MainMenu";
// The driving scenes load the main menu by this spelling; names match
// without regard to case, so both reach the same scene.
inline constexpr std::string_view kMainmenu = "Mainmenu";
inline constexpr std::string_view kProfile = "Profile";
inline constexpr std::string_view kGarage = "Garage";
inline constexpr std::string_view kMode = "Mode";
inline constexpr std::string_view kLevel = "Level";
inline constexpr std::string_view kLevelDay = "LevelDay";
inline constexpr std::string_view kLevelParking = "LevelParking";
inline constexpr std::string_view kLevelRace = "LevelRace";
inline constexpr std::string_view kGameplayOffroad = "Gameplay offroad New";
inline constexpr std::string_view kGameplayDay = "Gameplay2";
inline constexpr std::string_view kGameplayParking = "Gameplayparking";
inline constexpr std::string_view kGameplayRace = "GameplayRace";
// The level screens of the classic city and of the offroad mode.
inline constexpr std::string_view kLevelClassicCity = "LevelClassicCity";
inline constexpr std::string_view kLevelOffroadMode = "LevelOffroadMode";

// Scenes that host the intro, the second garage, the weather screen, the
// older route level screen and the older offroad driving. No screen loads
// them by name; they sit at the end of the list, where a script, a tester
// or the autoplay can open them.
inline constexpr std::string_view kIntroScene = "Intro";
inline constexpr std::string_view kOffroadGarageScene = "GarageOffroad";
inline constexpr std::string_view kWeatherScene = "WeatherScreen";
inline constexpr std::string_view kOlderLevelScene = "LevelClassic";
// The classic city and offroad driving scenes, loaded by their level screens.
inline constexpr std::string_view kGameplayClassic = "GameplayClassic";
inline constexpr std::string_view kGameplayOffroadMode = "GameplayOffroad";

// Screens that live inside a scene, named where a transition starts from them.
inline constexpr std::string_view kIntro = "MainAnim";
inline constexpr std::string_view kOffroadGarage = "Vehicalselectionoffroad";
inline constexpr std::string_view kWeatherScreen = "WeatherSelection";

// Targets that are not a scene name.
inline constexpr std::string_view kReload = "(reload)";  // the current scene again
inline constexpr std::string_view kQuit = "(quit)";      // the game ends

struct Transition {
    std::string_view from;       // a scene, or a screen above
    std::string_view operation;  // the operation, "start" for a scene's own start, or what the player does
    std::string_view to;         // a scene, kReload or kQuit
    double after = 0;            // seconds of game time between the operation and the load
    std::string_view when = {};  // what picks this row among rows of the same operation
};

inline constexpr Transition kTransitions[] = {
    {kStartup, "start", kSplash},
    {kStartup, "start", kSplash, 5, "the timed start-up"},
    {kSplash, "mainscene", kDailyReward},
    {kIntro, "start", kDailyReward, 5 + 45},
    {kIntro, "skip", kDailyReward, 3 + 2},
    {kDailyReward, "loadscene", kMainMenu},
    {kMainMenu, "play", kGarage},
    {kMainMenu, "Garadge", kGarage},
    {kMainMenu, "loadprofile", kProfile},
    {kMainMenu, "loaddailyreward", kDailyReward},
    {kMainMenu, "quit", kQuit},
    {kProfile, "loadscene", kDailyReward},
    {kGarage, "SelectVehicle", kMode},
    {kGarage, "CarrierMode", kLevel},
    {kGarage, "Back", kMainMenu},
    {kOffroadGarage, "SelectVehicle", kLevel},
    {kOffroadGarage, "Back", kMode},
    {kMode, "Daymode", kLevelDay},
    {kMode, "offroadmode", kLevel, 1},
    {kMode, "Racingmode", kLevelRace, 1},
    {kMode, "parkingmode", kLevelParking},
    {kMode, "Classicmode", kLevelClassicCity},
    {kMode, "OffroadTracksmode", kLevelOffroadMode},
    {kMode, "Back", kGarage},
    {kWeatherScreen, "Dayweather", kLevel},
    {kWeatherScreen, "Nightweather", kLevel},
    {kWeatherScreen, "Rainweather", kLevel},
    {kWeatherScreen, "Back", kMode},
    {kLevel, "weather choice", kGameplayOffroad, 0, "after a level pick"},
    {kLevel, "Back", kMode},
    {kLevelDay, "weather choice", kGameplayDay, 0, "after a level pick"},
    {kLevelDay, "Back", kMode},
    {kLevelParking, "level pick", kGameplayParking, 4},
    {kLevelParking, "Back", kMode},
    {kLevelRace, "level pick", kGameplayRace, 4.1},
    {kLevelRace, "Back", kMode},
    {kLevelClassicCity, "level pick", kGameplayClassic, 4},
    {kLevelClassicCity, "Back", kMode},
    {kLevelOffroadMode, "level pick", kGameplayOffroadMode, 4},
    {kLevelOffroadMode, "Back", kMode},

    {kGameplayOffroad, "home", kMainmenu},
    {kGameplayOffroad, "restart", kReload},
    {kGameplayOffroad, "next", kReload, 0, "not the last level"},
    {kGameplayOffroad, "next", kMainmenu, 0, "the last level"},
    {kGameplayOffroad, "next", kLevel, 0, "through the delayed ad, not the last level"},
    {kGameplayOffroad, "next", kMainmenu, 0, "through the delayed ad, the last level"},

    {kGameplayDay, "home", kMainmenu},
    {kGameplayDay, "restart", kReload},
    {kGameplayDay, "next", kReload, 0, "not the last level"},
    {kGameplayDay, "next", kMode, 0, "the last level"},
    {kGameplayParking, "home", kMainmenu},
    {kGameplayParking, "restart", kReload},
    {kGameplayParking, "next", kReload, 0, "not the last level"},
    {kGameplayParking, "next", kMode, 0, "the last level"},
    {kGameplayRace, "home", kMainmenu},
    {kGameplayRace, "restart", kReload},
    {kGameplayRace, "next", kReload, 0, "not the last level"},
    {kGameplayRace, "next", kMode, 0, "the last level"},
    {kGameplayOffroadMode, "home", kMainmenu},
    {kGameplayOffroadMode, "restart", kReload},
    {kGameplayOffroadMode, "next", kReload, 0, "not the last level"},
    {kGameplayOffroadMode, "next", kMode, 0, "the last level"},
    {kGameplayClassic, "home", kMainmenu},
    {kGameplayClassic, "restart", kReload},
    {kGameplayClassic, "next", kReload, 0, "not the last level"},
    {kGameplayClassic, "next", kLevel, 0, "the last level"},
};

// The screens above, so that a check of the table can tell a misspelt scene
// from a screen.
inline constexpr std::string_view kScreensOutsideTheList[] = {kIntro, kOffroadGarage, kWeatherScreen};

}  // namespace scenes
