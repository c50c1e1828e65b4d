#include "shell/saved_keys.h"

#include <cstdint>

#include "engine/prefs.h"

namespace keys {

namespace {
std::string numbered(std::string_view prefix, int index) {
    std::string key(prefix);
    key += std::to_string(index);
    return key;
}
}  // namespace

std::string levelOffroad(int index) {
    return numbered(kLevelOffroadPrefix, index);
}
std::string levelDay(int index) {
    return numbered(kLevelDayPrefix, index);
}
std::string levelParking(int index) {
    return numbered(kLevelParkingPrefix, index);
}
std::string levelRacing(int index) {
    return numbered(kLevelRacingPrefix, index);
}
std::string level(int index) {
    return numbered(kLevelPrefix, index);
}
std::string levelClassicCity(int index) {
    return numbered(kLevelClassicCityPrefix, index);
}
std::string levelOffroadMode(int index) {
    return numbered(kLevelOffroadModePrefix, index);
}
std::string unlock(int levelNumber) {
    return numbered(kUnlockPrefix, levelNumber);
}
std::string dayUnlock(int levelNumber) {
    return numbered(kDayUnlockPrefix, levelNumber);
}
std::string parkUnlock(int levelNumber) {
    return numbered(kParkUnlockPrefix, levelNumber);
}
std::string vehicle(int index) {
    return numbered(kVehiclePrefix, index);
}
std::string vehicleOffroad(int index) {
    return numbered(kVehicleOffroadPrefix, index);
}
std::string picValue(int number) {
    return numbered(kPicPrefix, number);
}

float volumeSetting() {
    constexpr float kFullVolume = 1.0f;
    if (!engine::Prefs::hasKey(kVolumeValue)) return kFullVolume;
    return engine::Prefs::getFloat(kVolumeValue, kVolumeValueDefault);
}

bool isFlagSet(std::string_view key) {
    return engine::Prefs::getInt(key, 0) == kFlagSet;
}
void setFlag(std::string_view key) {
    engine::Prefs::setInt(key, kFlagSet);
}

}  // namespace keys

namespace coins {

namespace {
// Two's-complement wrap without signed overflow (undefined behaviour).
int wrapped(int64_t value) {
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}
}  // namespace

int balance() {
    return engine::Prefs::getInt(keys::kTotalCash, keys::kTotalCashDefault);
}

void credit(int amount) {
    engine::Prefs::setInt(keys::kTotalCash, wrapped(int64_t{balance()} + amount));
}

bool debit(int price) {
    const int have = balance();
    if (have < price) return false;
    engine::Prefs::setInt(keys::kTotalCash, wrapped(int64_t{have} - price));
    return true;
}

}  // namespace coins
