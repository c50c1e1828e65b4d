#pragma once

#include <string>
#include <string_view>

// Every key the game saves, defined once. Numbered families are the prefix
// followed by the index in plain decimal ("Leveloffroad3"); indices are never
// negative. Integer flags are written as 1 and count as set only when they
// read exactly 1.
namespace keys {

// The coin balance, a plain signed 32-bit number.
inline constexpr std::string_view kTotalCash = "TotalCash";
inline constexpr int kTotalCashDefault = 0;

// Level flags, by 0-based level index, one family per mode.
inline constexpr std::string_view kLevelOffroadPrefix = "Leveloffroad";
inline constexpr std::string_view kLevelDayPrefix = "LevelDay";
inline constexpr std::string_view kLevelParkingPrefix = "LevelParking";
inline constexpr std::string_view kLevelRacingPrefix = "LevelRacing";
inline constexpr std::string_view kLevelPrefix = "Level";
// The classic city and the offroad mode both write "Level" + index; each
// also keeps a family of its own, which its level screen reads, so that
// progress in one never opens levels of the other.
inline constexpr std::string_view kLevelClassicCityPrefix = "LevelClassicCity";
inline constexpr std::string_view kLevelOffroadModePrefix = "LevelOffroadMode";
std::string levelOffroad(int index);
std::string levelDay(int index);
std::string levelParking(int index);
std::string levelRacing(int index);
std::string level(int index);
std::string levelClassicCity(int index);
std::string levelOffroadMode(int index);

// Unlock flags by 1-based level number; level 1 is always open, so the
// families run from 2 to 10.
inline constexpr std::string_view kUnlockPrefix = "unlock";
inline constexpr std::string_view kDayUnlockPrefix = "dayunlock";
inline constexpr std::string_view kParkUnlockPrefix = "parkunlock";
inline constexpr int kFirstLockedLevel = 2;
inline constexpr int kLastLevelNumber = 10;
std::string unlock(int levelNumber);
std::string dayUnlock(int levelNumber);
std::string parkUnlock(int levelNumber);

// Bus ownership flags by 0-based garage index, one family per garage.
inline constexpr std::string_view kVehiclePrefix = "Vehicle";
inline constexpr std::string_view kVehicleOffroadPrefix = "Vehicleoffroad";
std::string vehicle(int index);
std::string vehicleOffroad(int index);

// Daily reward.
inline constexpr std::string_view kCurrentDay = "CurrentDay";  // int
inline constexpr int kCurrentDayDefault = 0;
inline constexpr std::string_view kLastClaimTime = "LastClaimTime";  // text; absent until the first claim
inline constexpr std::string_view kCount = "count";                  // int
inline constexpr int kCountDefault = 0;

// Profile.
inline constexpr std::string_view kName = "name";  // text
inline constexpr std::string_view kNameDefault = "";
inline constexpr std::string_view kCompanyName = "Companyname";  // text
inline constexpr std::string_view kFlagName = "flagname";        // text
inline constexpr std::string_view kPic = "pic";                  // text: "image1" .. "image10"
inline constexpr std::string_view kPicDefault = "";
inline constexpr std::string_view kPicPrefix = "image";
inline constexpr int kPicCount = 10;
std::string picValue(int number);                            // 1-based: picValue(3) is "image3"
inline constexpr std::string_view kProfile = "profile";      // int flag: a profile was made
inline constexpr std::string_view kAvtarName = "AvtarName";  // text
inline constexpr std::string_view kAvtarNameDefault = "Player";

// Settings.
inline constexpr std::string_view kVolumeValue = "VolumeValue";  // float
inline constexpr float kVolumeValueDefault = 0.0f;
// The volume the player set on the slider; full volume until the slider is
// first moved (a plain read of the absent key gives the silent default).
float volumeSetting();
inline constexpr std::string_view kSound = "Sound";          // int
inline constexpr std::string_view kControl = "Control";      // int
inline constexpr std::string_view kMusicMute = "MusicMute";  // int
inline constexpr int kMusicMuteDefault = 0;
// Read as an int (default 0), but the menus write one of the texts below;
// an int read of such a text gives the default.
inline constexpr std::string_view kWeather = "Weather";
inline constexpr int kWeatherDefault = 0;
inline constexpr std::string_view kWeatherDay = "day";
inline constexpr std::string_view kWeatherNight = "night";
inline constexpr std::string_view kWeatherRain = "rain";

// Hand-over between the level screens and the driving scenes.
inline constexpr std::string_view kCurrentLevelNumber = "CurrentLevelNumber";  // int
inline constexpr std::string_view kComesFromClickNext = "ComesFromClickNext";  // int

// Keys that matter only by being present.
inline constexpr std::string_view kHasLaunchedBefore = "HasLaunchedBefore";  // int
inline constexpr std::string_view kLastReminderId = "LastReminderID";        // int
inline constexpr std::string_view kLastDailyRewardId = "LastDailyRewardID";  // int

// Rewarded grants not yet paid, by id (int: the coins), and the id the next grant takes (int).
inline constexpr std::string_view kRewardGrantPrefix = "RewardGrant";
inline constexpr std::string_view kNextRewardGrant = "NextRewardGrant";
inline constexpr int kFirstRewardGrant = 1;
std::string rewardGrant(int id);

inline constexpr int kFlagSet = 1;
bool isFlagSet(std::string_view key);
void setFlag(std::string_view key);

}  // namespace keys

// The coin balance in the saved store. Sums saturate at the ends of the
// 32-bit number the balance is: a credit past the top leaves the largest
// balance, never a negative one.
namespace coins {

int balance();
void credit(int amount);
// Pays a price: false, and nothing written, when the balance is below it;
// otherwise writes the balance minus the price. Marking the purchase owned
// is the caller's next write.
bool debit(int price);

// Coins a rewarded ad granted. They are recorded under a new grant id the
// moment they are granted and paid at once, whatever becomes of the screen
// that asked; a grant a killed game left recorded but unpaid is paid by
// payUnpaidGrants at the next start. Recording and paying are each stored
// all or nothing, so a grant is paid once. Returns the grant id.
int grantRewarded(int amount);
// Pays every recorded grant; returns how many there were.
int payUnpaidGrants();

}  // namespace coins
