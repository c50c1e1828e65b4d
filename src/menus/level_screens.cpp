/*
 * Holds one constant rule table for each level-selection screen and registers the level indexes as
 * run values. The screens have no logic of their own: LevelSelectionScreen fetches the table
 * through the virtual rules() and branches on its fields. There pick steers SelectLevel(), and
 * weather steers what follows a weather button. describeScreen() reads the same table to choose
 * which fields and operations to bind, so changing earlyOpen or weather also changes what the
 * layout is asked for.
 */
#include "menus/level_screens.h"
#include "engine/run_context.h"

#include "shell/saved_keys.h"
#include "shell/scene_names.h"

using Early = LevelScreenRules::EarlyOpen;
using Pick = LevelScreenRules::Pick;
using Weather = LevelScreenRules::WeatherStep;

// The driving scene is entered by the background load alone. driveDelay stays unread because
// neither this pick nor this weather step invokes Next_Scene, and pickVolume is read only under
// DriveAfterADelay.
const LevelScreenRules LevelSelectionoffroad::kRules{.completionKey = keys::levelOffroad,
                                                     .unlockKey = keys::unlock,
                                                     .earlyOpen = Early::RewardedAd,
                                                     .adBadgePass = true,
                                                     .playsLevelSound = true,
                                                     .coverAtStart = false,
                                                     .pick = Pick::CoverThenWeather,
                                                     .pickVolume = 1,
                                                     .driveDelay = 0,
                                                     .weather = Weather::BackgroundLoad,
                                                     .drivingScene = scenes::kGameplayOffroad};

// Both pick values that use the start cover need a background-load weather step beside them,
// because describeScreen() binds start_loading_p only for those steps. Here two paths lead to the
// driving scene once the weather is chosen: the background load and a Next_Scene call 4 s later.
const LevelScreenRules LevelSelectionDay::kRules{.completionKey = keys::levelDay,
                                                 .unlockKey = keys::dayUnlock,
                                                 .earlyOpen = Early::RewardedAd,
                                                 .adBadgePass = true,
                                                 .playsLevelSound = true,
                                                 .coverAtStart = false,
                                                 .pick = Pick::CoverInRoutineThenWeather,
                                                 .pickVolume = 1,
                                                 .driveDelay = 4,
                                                 .weather = Weather::BackgroundLoadAndDelayedDrive,
                                                 .drivingScene = scenes::kGameplayDay};

// Under NoticeWhenOffline, pressing a level that is not unlocked brings up the no-connection
// notice when the device is offline and does nothing when it is online. The unlock pass still
// runs, since unlockKey is set, so flags already saved keep their levels playable.
const LevelScreenRules LevelSelectionParking::kRules{.completionKey = keys::levelParking,
                                                     .unlockKey = keys::parkUnlock,
                                                     .earlyOpen = Early::NoticeWhenOffline,
                                                     .adBadgePass = false,
                                                     .playsLevelSound = false,
                                                     .coverAtStart = false,
                                                     .pick = Pick::DriveAfterADelay,
                                                     .pickVolume = 1,
                                                     .driveDelay = 4,
                                                     .weather = Weather::None,
                                                     .drivingScene = scenes::kGameplayParking};

// A null unlockKey has to go with EarlyOpen::None. start() tests the pointer before its unlock
// pass, but openEarly() and claim() call through it, and it is None that keeps their operations
// from being bound. The pick volume of 0 silences the game while the loading panel waits out the
// delay.
const LevelScreenRules LevelSelectionRacing::kRules{.completionKey = keys::levelRacing,
                                                    .unlockKey = nullptr,
                                                    .earlyOpen = Early::None,
                                                    .adBadgePass = false,
                                                    .playsLevelSound = false,
                                                    .coverAtStart = false,
                                                    .pick = Pick::DriveAfterADelay,
                                                    .pickVolume = 0,
                                                    .driveDelay = 4.1,
                                                    .weather = Weather::None,
                                                    .drivingScene = scenes::kGameplayRace};

// With WeatherAtOnce the weather panel appears straight from the pick, with no cover and no ad
// placement. The 4 s delay therefore counts from the weather choice, not from the pick, and
// pickVolume is not read.
const LevelScreenRules LevelSelection::kRules{.completionKey = keys::level,
                                              .unlockKey = keys::unlock,
                                              .earlyOpen = Early::NoticeWhenOffline,
                                              .adBadgePass = false,
                                              .playsLevelSound = false,
                                              .coverAtStart = true,
                                              .pick = Pick::WeatherAtOnce,
                                              .pickVolume = 1,
                                              .driveDelay = 4,
                                              .weather = Weather::DelayedDrive,
                                              .drivingScene = scenes::kGameplayOffroad};

// Completion is read from this mode's own keys although the chosen index goes into the shared
// LevelNo, so progress made here does not depend on which screen last wrote that index.
const LevelScreenRules LevelSelectionClassicCity::kRules{.completionKey = keys::levelClassicCity,
                                                         .unlockKey = nullptr,
                                                         .earlyOpen = Early::None,
                                                         .adBadgePass = false,
                                                         .playsLevelSound = false,
                                                         .coverAtStart = false,
                                                         .pick = Pick::DriveAfterADelay,
                                                         .pickVolume = 1,
                                                         .driveDelay = 4,
                                                         .weather = Weather::None,
                                                         .drivingScene = scenes::kGameplayClassic};

// Differs from the classic city table only in completionKey and drivingScene. The scene is what
// tells the two modes apart after a pick, because both screens write the same level index.
const LevelScreenRules LevelSelectionOffroadMode::kRules{.completionKey = keys::levelOffroadMode,
                                                         .unlockKey = nullptr,
                                                         .earlyOpen = Early::None,
                                                         .adBadgePass = false,
                                                         .playsLevelSound = false,
                                                         .coverAtStart = false,
                                                         .pick = Pick::DriveAfterADelay,
                                                         .pickVolume = 1,
                                                         .driveDelay = 4,
                                                         .weather = Weather::None,
                                                         .drivingScene = scenes::kGameplayOffroadMode};

// Each run starts from these values (engine::RunContext).
COACHLINE_RUN_VALUE(LevelSelectionoffroad::LevelNo);
// These lines match the screens that declare a LevelNo of their own. The classic city and offroad
// mode screens borrow the one in LevelSelectionoffroad, so its line serves them too.
COACHLINE_RUN_VALUE(LevelSelectionDay::LevelNo);
COACHLINE_RUN_VALUE(LevelSelectionParking::LevelNo);
COACHLINE_RUN_VALUE(LevelSelectionRacing::LevelNo);
COACHLINE_RUN_VALUE(LevelSelection::LevelNo);
