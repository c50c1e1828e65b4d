/*
 * Pins down what the game keeps between runs: the exact key names, the defaults read for a key
 * that is absent or holds another type, and the coin arithmetic on the saved balance. The grant
 * tests use a store on a file and open it a second time to see what has reached the disk. A
 * rewarded grant is recorded under its own numbered key until it is paid into the balance, so a
 * payment cut short can be completed at the next start.
 */
#include "shell/saved_keys.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/saved_store.h"
#include "support/engine_fixture.h"
#include "support/temp_folder.h"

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

// A stored value of another type isn't converted: the integer 1 doesn't become a volume of 1.0,
// and the text "500" counts as no coins. That is why the credit of 40 below ends at 40 and not at
// 540.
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
    // Replaces the text "1" with the number 1, the one form that counts as set.
    keys::setFlag(key);
    EXPECT_EQ(Prefs::getInt(key), 1);
    EXPECT_TRUE(keys::isFlagSet(key));
}

TEST(SavedKeys, NumberedKeysArePrefixAndPlainDecimal) {
    struct Case {
        std::string built;
        const char* expected;
    };
    // Capital letters differ between the families, as in Leveloffroad3 and LevelDay0. These
    // strings are what existing saves hold, so a changed spelling would leave a player's progress
    // unread.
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
    // The rule is balance >= price, and a refusal leaves the balance as it was. The last row shows
    // the edge: even a price of 0 is refused when the balance is -20.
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

TEST_F(SavedKeysTest, CreditsSaturateAtTheEndsOfThe32BitBalance) {
    struct Case {
        int before;
        int amount;
        int after;
    };
    // The second row's sum, 2147483850, is 203 past INT_MAX and stops there. The fifth lands
    // exactly on INT_MAX with nothing cut off, and the last would pass INT_MIN by 5.
    const Case cases[] = {
        {0, -50, -50},
        {2147483600, 250, INT_MAX},  // once wrapped to -2,147,483,446
        {201, INT_MAX, INT_MAX},
        {INT_MAX, 1, INT_MAX},
        {INT_MAX - 100, 100, INT_MAX},
        {INT_MIN + 5, -10, INT_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.before) + " + " + std::to_string(c.amount));
        Prefs::setInt(keys::kTotalCash, c.before);
        coins::credit(c.amount);
        EXPECT_EQ(coins::balance(), c.after);
    }
    // A price below zero pays the player; that too stops at the top.
    Prefs::setInt(keys::kTotalCash, INT_MAX - 1);
    // Taking away -5 adds 5, but there is room for one coin, so the other four are dropped.
    EXPECT_TRUE(coins::debit(-5));
    EXPECT_EQ(coins::balance(), INT_MAX);
}

// A store on a file, so that a test can look at what a kill at any moment would leave on the disk.
class RewardedGrantsTest : public ::testing::Test {
  protected:
    static engine::EngineOptions onFile(const std::filesystem::path& file) {
        engine::EngineOptions options;
        options.storeFile = file;
        return options;
    }
    void SetUp() override { engine::Log::setTerminalEnabled(false); }

    testing_support::TempFolder folder;
    // Initialised from folder, so it has to stay declared after it.
    std::filesystem::path file = folder.path() / "progress.db";
};

TEST_F(RewardedGrantsTest, AGrantIsPaidAndOnTheDiskBeforeItReturns) {
    engine::Engine engine(onFile(file));
    Prefs::setInt(keys::kTotalCash, 50);
    const int first = coins::grantRewarded(100);
    {
        // Opened beside the running engine, so it sees what has been written to the file and not
        // what the engine holds in memory: 50 + 100 coins, no open grant, and the counter moved
        // on.
        engine::SavedStore disk(file);  // what a kill right now would leave
        EXPECT_EQ(disk.getInt(std::string(keys::kTotalCash)), 150);
        EXPECT_FALSE(disk.hasKey(keys::rewardGrant(first)));
        EXPECT_EQ(disk.getInt(std::string(keys::kNextRewardGrant)), first + 1);
    }
    EXPECT_EQ(coins::payUnpaidGrants(), 0);
    // The next grant takes the next number, and 150 + 250 makes the 400 checked below.
    EXPECT_EQ(coins::grantRewarded(250), first + 1);
    EXPECT_EQ(coins::balance(), 400);
}

TEST_F(RewardedGrantsTest, AGrantAKillLeftUnpaidIsPaidOnceAtTheNextStart) {
    {
        // The block closes this store before the engine opens the same file, as if an earlier run
        // had ended there.
        engine::SavedStore store(file);
        store.setInt(std::string(keys::kTotalCash), 50);
        store.setInt(keys::rewardGrant(7), 100);  // recorded, and the game killed before paying it
        store.setInt(keys::rewardGrant(8), 250);
        store.setString(keys::rewardGrant(9), "100");  // not a grant the game records
        store.setInt(std::string(keys::kRewardGrantPrefix) + "x", 100);
    }
    {
        engine::Engine engine(onFile(file));
        // Grants 7 and 8 are paid, 50 + 100 + 250 = 400. The text value under 9 and the key ending
        // in "x" are passed over, so the count is 2. A second call finds nothing left and the
        // balance holds.
        EXPECT_EQ(coins::payUnpaidGrants(), 2);
        EXPECT_EQ(coins::balance(), 400);
        EXPECT_EQ(coins::payUnpaidGrants(), 0);
        EXPECT_EQ(coins::balance(), 400);
    }
    // Read after the engine is gone, to show that the payment and the removal of both grant keys
    // are in the file.
    engine::SavedStore reopened(file);
    EXPECT_EQ(reopened.getInt(std::string(keys::kTotalCash)), 400);
    EXPECT_FALSE(reopened.hasKey(keys::rewardGrant(7)));
    EXPECT_FALSE(reopened.hasKey(keys::rewardGrant(8)));
}

}  // namespace
