/*
 * Builds the numbered save keys and keeps the coin balance. Rewarded coins go through a record
 * first: the grant is written and flushed, then paid and removed in one batch. A run that ends in
 * between leaves the record behind, and payUnpaidGrants pays it later.
 */
#include "shell/saved_keys.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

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
std::string rewardGrant(int id) {
    return numbered(kRewardGrantPrefix, id);
}
std::string picValue(int number) {
    return numbered(kPicPrefix, number);
}

// The presence check separates a player who chose silence from one who never moved the slider;
// both would read as 0 otherwise.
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
int saturated(int64_t value) {
    return static_cast<int>(
        std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Crediting and removing the record share one batch. Stored apart, an interruption between them
// could pay the grant twice or lose it.
void payGrant(engine::SavedStore& store, std::string_view grant) {
    engine::SavedStore::Batch together(store);
    credit(store.getInt(grant, 0));
    store.deleteKey(grant);
}
}  // namespace

int balance() {
    return engine::Prefs::getInt(keys::kTotalCash, keys::kTotalCashDefault);
}

// The sum is made in 64 bits and then clamped: 2147483647 plus 100 stays 2147483647 instead of
// wrapping to a negative balance.
void credit(int amount) {
    engine::Prefs::setInt(keys::kTotalCash, saturated(int64_t{balance()} + amount));
}

bool debit(int price) {
    const int have = balance();
    if (have < price) return false;
    engine::Prefs::setInt(keys::kTotalCash, saturated(int64_t{have} - price));
    return true;
}

int grantRewarded(int amount) {
    engine::SavedStore& store = engine::Engine::current().store();
    // A stored id below 1 is raised to 1. This keeps a minus sign out of the key, which
    // payUnpaidGrants would skip.
    const int id =
        std::max(store.getInt(keys::kNextRewardGrant, keys::kFirstRewardGrant), keys::kFirstRewardGrant);
    const std::string grant = keys::rewardGrant(id);
    {
        engine::SavedStore::Batch together(store);
        store.setInt(grant, amount);
        // The counter moves on in the same batch as the record, so the next grant cannot reuse
        // this id and overwrite it. After the largest int it starts again at 1.
        store.setInt(keys::kNextRewardGrant,
                     id == std::numeric_limits<int>::max() ? keys::kFirstRewardGrant : id + 1);
    }
    store.flush();  // on the device: not even a power cut takes the grant back
    payGrant(store, grant);
    return id;
}

int payUnpaidGrants() {
    engine::SavedStore& store = engine::Engine::current().store();
    // Keys are collected first because payGrant deletes entries, which must not happen while the
    // store is being walked.
    std::vector<std::string> grants;
    for (const engine::StoredEntry& e : store.entries()) {
        const std::string_view key = e.key;
        if (e.type != engine::StoredType::Int || !key.starts_with(keys::kRewardGrantPrefix)) continue;
        const std::string_view id = key.substr(keys::kRewardGrantPrefix.size());
        // Only the prefix followed purely by digits counts as a grant. The counter key
        // "NextRewardGrant" already fails the prefix test.
        if (!id.empty() && id.find_first_not_of("0123456789") == std::string_view::npos)
            grants.push_back(e.key);
    }
    for (const std::string& grant : grants) payGrant(store, grant);
    return static_cast<int>(grants.size());
}

}  // namespace coins
