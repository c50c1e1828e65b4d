#include "shell/saved_keys.h"

#include <gtest/gtest.h>

#include <climits>

#include "engine/prefs.h"
#include "support/engine_fixture.h"

using engine::Prefs;
using testing_support::EngineFixture;

namespace {

using SavedKeysTest = EngineFixture;

TEST_F(SavedKeysTest, AFreshInstallReadsTheDefaults) {
    EXPECT_EQ(coins::balance(), 0);
    EXPECT_EQ(Prefs::getFloat(keys::kVolumeValue, keys::kVolumeValueDefault), 0.0f);
    EXPECT_EQ(Prefs::getString(keys::kAvtarName, keys::kAvtarNameDefault), "Player");
    EXPECT_EQ(Prefs::getInt(keys::kMusicMute, keys::kMusicMuteDefault), 0);
    EXPECT_FALSE(Prefs::hasKey(keys::kLastClaimTime));
    EXPECT_FALSE(keys::isFlagSet(keys::levelOffroad(0)));
}

TEST_F(SavedKeysTest, AReadOfTheWrongTypeGivesTheDefault) {
    Prefs::setInt(keys::kVolumeValue, 1);
    Prefs::setInt(keys::kAvtarName, 7);
    Prefs::setString(keys::kTotalCash, "500");
    Prefs::setString(keys::kWeather, std::string(keys::kWeatherRain));
    EXPECT_EQ(Prefs::getFloat(keys::kVolumeValue, keys::kVolumeValueDefault), 0.0f);
    EXPECT_EQ(Prefs::getString(keys::kAvtarName, keys::kAvtarNameDefault), "Player");
    EXPECT_EQ(coins::balance(), 0);
    EXPECT_EQ(Prefs::getInt(keys::kWeather, keys::kWeatherDefault), 0);

    // A credit over a balance saved as text starts from 0 and stores a number again.
    coins::credit(40);
    EXPECT_EQ(coins::balance(), 40);
}

TEST_F(SavedKeysTest, FlagsCountOnlyWhenTheyReadExactlyOne) {
    const std::string key = keys::vehicle(2);
    Prefs::setInt(key, 2);
    EXPECT_FALSE(keys::isFlagSet(key));
    Prefs::setString(key, "1");
    EXPECT_FALSE(keys::isFlagSet(key));
    keys::setFlag(key);
    EXPECT_EQ(Prefs::getInt(key), 1);
    EXPECT_TRUE(keys::isFlagSet(key));
}

TEST(SavedKeys, NumberedKeysArePrefixAndPlainDecimal) {
    struct Case {
        std::string built;
        const char* expected;
    };
    const Case cases[] = {
        {keys::levelOffroad(3), "Leveloffroad3"},
        {keys::levelDay(0), "LevelDay0"},
        {keys::levelParking(12), "LevelParking12"},
        {keys::levelRacing(9), "LevelRacing9"},
        {keys::level(10), "Level10"},
        {keys::unlock(2), "unlock2"},
        {keys::dayUnlock(10), "dayunlock10"},
        {keys::parkUnlock(5), "parkunlock5"},
        {keys::vehicle(0), "Vehicle0"},
        {keys::vehicleOffroad(7), "Vehicleoffroad7"},
        {keys::picValue(10), "image10"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.built, c.expected);
}

TEST_F(SavedKeysTest, APurchaseNeedsTheWholePrice) {
    struct Case {
        int balance;
        int price;
        bool paid;
        int after;
    };
    const Case cases[] = {
        {500, 500, true, 0},
        {499, 500, false, 499},
        {1200, 300, true, 900},
        {-20, 0, false, -20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.balance << " buying at " << c.price);
        Prefs::setInt(keys::kTotalCash, c.balance);
        EXPECT_EQ(coins::debit(c.price), c.paid);
        EXPECT_EQ(coins::balance(), c.after);
    }
}

TEST_F(SavedKeysTest, ARefusedPurchaseWritesNothing) {
    EXPECT_FALSE(coins::debit(100));
    EXPECT_FALSE(Prefs::hasKey(keys::kTotalCash)) << "a refusal must not store the default balance";
}

TEST_F(SavedKeysTest, CreditsAreUnclampedAndWrapLikeThe32BitBalance) {
    coins::credit(-50);
    EXPECT_EQ(coins::balance(), -50);
    Prefs::setInt(keys::kTotalCash, INT_MAX);
    coins::credit(1);
    EXPECT_EQ(coins::balance(), INT_MIN);
}

}  // namespace
