/*
 * Proves how a list of JSON files becomes one Settings value: the files are written to a temporary
 * folder, read in list order and laid over one another. Most tests look at two results, the values
 * that survive and the error lines caught by the log capture, because a bad key is reported and
 * not thrown. The later tests turn to the game's own asset file, to where the files are looked
 * for, to the scope of installed settings and to how they reach the device object. Tests that load
 * several times share one log and must clear it between rounds.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/log.h"
#include "platform/settings.h"
#include "support/temp_folder.h"

using platform::Settings;
using testing_support::TempFolder;

namespace {

// A fresh fixture is built for every test, so no file or log line carries over. The members are
// constructed before the constructor's body runs, so the capture is already in place when terminal
// output is turned off.
class SettingsTest : public ::testing::Test {
  protected:
    SettingsTest() { engine::Log::setTerminalEnabled(false); }
    // Writes the files and loads them in the given order, which is also their rank: a later file
    // wins. Each is marked as one that must exist, so a test of a missing file has to call
    // loadSettings itself.
    Settings load(const std::vector<std::pair<std::string, std::string>>& files) {
        std::vector<platform::SettingsFile> list;
        for (const auto& [name, text] : files) list.push_back({folder.write(name, text), true});
        return platform::loadSettings(list);
    }
    // Holds what was logged at error level since the last clear. Tests use an empty list as the
    // proof that a document was accepted.
    std::vector<std::string> errors() const { return log.texts(engine::LogLevel::Error); }

    TempFolder folder;
    engine::LogCapture log;
};

// Objects merge at every depth, while a list counts as a single value. The second file lies in a
// subfolder, which also shows that remoteServerFile is resolved against the file that named it and
// not against the last file read.
TEST_F(SettingsTest, LaterFilesOverrideKeyByKeyAndListsReplaceWholeLists) {
    Settings s = load({
        {"defaults.json",
         R"({"ads": {"sdkKey": "key-a", "testMode": true, "interstitial": {"android": ["a1", "a2", "a3"]}},
                              "links": {"store": "store-a", "share": "share-a"},
                              "services": {"remoteServerFile": "server.json",
                                           "remoteData": [{"key": "one", "defaultvalue": "true", "valueType": "Bool"},
                                                          {"key": "two"}]}})"},
        {"user/settings.json",
         R"({"links": {"store": "store-b"}, "ads": {"interstitial": {"android": ["b1"]}},
                                   "services": {"remoteData": [null, {"key": "three", "value": " 5 ", "valueType": "Number"}]}})"},
    });
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(s.ads.sdkKey, "key-a");
    EXPECT_TRUE(s.ads.testMode);
    EXPECT_EQ(s.links.store, "store-b");
    EXPECT_EQ(s.links.share, "share-a");
    // Three ids came from the first file and one from the second. Merging by position would give
    // b1, a2, a3; the list must be b1 alone.
    EXPECT_EQ(s.ads.interstitial.android, std::vector<std::string>{"b1"});
    // A relative path is read from the folder of the file that names it.
    EXPECT_EQ(s.services.remoteServerFile, folder.path() / "server.json");
    // The size is asserted, not just expected, because the lines below index the list. Entries
    // "one" and "two" are gone with the list that held them.
    ASSERT_EQ(s.services.remoteData.size(), 2u);
    // A null element stays as an empty optional, so the entries after it keep their positions.
    EXPECT_FALSE(s.services.remoteData[0].has_value());
    ASSERT_TRUE(s.services.remoteData[1].has_value());
    EXPECT_EQ(s.services.remoteData[1]->key, "three");
    // The spaces survive: loading does not trim a text or turn it into a number, even when
    // valueType is Number.
    EXPECT_EQ(s.services.remoteData[1]->value, " 5 ");
    EXPECT_EQ(s.services.remoteData[1]->valueType, platform::RemoteEntryType::Number);
}

// A bad key costs only itself. The log speaks of the default, but the value that stays is the one
// an earlier file has set, as the five checks at the end of each round show.
TEST_F(SettingsTest, EachBadKeyGivesOneLineNamingTheFileAndTheKeyAndKeepsTheEarlierValue) {
    // Sets every value that is checked below, so a round fails if its bad document resets or
    // changes any of them, including those it does not mention.
    const std::string defaults =
        R"({"ads": {"sdkKey": "kept-key"}, "debug": {"adsDebugMode": true}, "device": {"memoryMB": 2048},
            "services": {"dependencyStatus": "UnavailableOther", "dependencyCheckFrames": 4}})";
    struct Case {
        std::string document;
        std::string line;  // after the file's name
    };
    // The cases cover a wrong kind, unknown keys at both depths, a number out of range, a name
    // outside a fixed set and a fraction where a whole number is needed. Key names are
    // case-sensitive: "sdkkey" is unknown although "sdkKey" exists.
    const Case cases[] = {
        {R"({"debug": {"adsDebugMode": "yes"}})",
         "\"debug.adsDebugMode\" should be true or false, found a text; the default is used"},
        {R"({"ads": {"sdkkey": "x"}})", "unknown key \"ads.sdkkey\"; it is ignored"},
        {R"({"colour": "red"})", "unknown key \"colour\"; it is ignored"},
        {R"({"device": 5})", "\"device\" should be an object, found a number; the default is used"},
        {R"({"device": {"memoryMB": -3}})",
         "\"device.memoryMB\" should be a whole number from 1 to 1000000000 or null, found a number; the "
         "default is used"},
        {R"({"services": {"dependencyStatus": "Fine"}})",
         "\"services.dependencyStatus\" should be one of Available, UnavailableDisabled, UnavailableInvalid, "
         "UnavailableMissing, UnavailablePermission, UnavailableUpdaterequired, UnavailableUpdating, "
         "UnavailableOther, found \"Fine\"; the default is used"},
        {R"({"services": {"dependencyCheckFrames": 0.5}})",
         "\"services.dependencyCheckFrames\" should be a whole number from 1 to 100000, found a number; the "
         "default is used"},
        // A secret of the wrong kind is not repeated in the log.
        {R"({"ads": {"sdkKey": ["secret-value"]}})",
         "\"ads.sdkKey\" should be a text, found a list; the default is used"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        // All rounds share one capture; without this the second round would find two errors where
        // one is expected.
        log.clear();
        Settings s = load({{"defaults.json", defaults}, {"bad.json", c.document}});
        // Stops the test when the count is wrong, so the next line cannot index an empty list.
        ASSERT_EQ(errors().size(), 1u);
        // The whole line is compared, so a change to the wording of a message has to be made here
        // as well.
        EXPECT_EQ(errors()[0], "Settings file \"" + (folder.path() / "bad.json").string() + "\": " + c.line);
        EXPECT_EQ(s.ads.sdkKey, "kept-key");
        EXPECT_TRUE(s.debug.adsDebugMode);
        EXPECT_EQ(s.device.memoryMB, 2048);
        EXPECT_EQ(s.services.dependencyStatus, platform::DependencyStatus::UnavailableOther);
        EXPECT_EQ(s.services.dependencyCheckFrames, 4);
    }
}

// Errors inside a list name the element by its zero-based position. A fault in one field costs
// that field, while an element of the wrong kind becomes an empty entry.
TEST_F(SettingsTest, ABrokenListElementIsReportedByPositionAndTheRestOfTheListIsKept) {
    Settings s = load({{"table.json", R"({"services": {"remoteData": [
        {"key": "a", "valueType": "Boolean"}, 7, {"key": "b", "defaultvalue": true, "colour": 1}]}})"}});
    const std::string file = "Settings file \"" + (folder.path() / "table.json").string() + "\": ";
    // One comparison checks the number, wording and order of the lines. The last element has two
    // faults and gives two lines, so reading goes on after the first.
    EXPECT_EQ(
        errors(),
        (std::vector<std::string>{
            file + "\"services.remoteData[0].valueType\" should be one of String, Number, Bool, "
                   "found \"Boolean\"; the default is used",
            file + "\"services.remoteData[1]\" should be an object, found a number; the default is used",
            file + "\"services.remoteData[2].defaultvalue\" should be a text, found true or false; "
                   "the default is used",
            file + "unknown key \"services.remoteData[2].colour\"; it is ignored",
        }));
    // All three positions remain, which keeps the numbers in the messages in step with the loaded
    // list.
    ASSERT_EQ(s.services.remoteData.size(), 3u);
    EXPECT_EQ(s.services.remoteData[0]->key, "a");
    // "Boolean" is not an accepted name, so the type falls back to String while the entry keeps
    // its key.
    EXPECT_EQ(s.services.remoteData[0]->valueType, platform::RemoteEntryType::String);
    EXPECT_FALSE(s.services.remoteData[1].has_value());
    EXPECT_EQ(s.services.remoteData[2]->key, "b");
}

// When a whole file is unusable, one line says so and the values of the files before it stand.
// Whether a missing file counts as an error depends on the flag passed with its path.
TEST_F(SettingsTest, AFileThatCannotBeUsedIsOneLineAndChangesNothing) {
    struct Case {
        std::string text;
        std::string says;
    };
    // The first text is cut off before its closing braces. The second is valid JSON but holds a
    // list at the top, so it parses and is refused afterwards. The expected text stops before the
    // column number, which is left open.
    const Case cases[] = {
        {"{\"links\": {\"store\": \"x\"", "is not valid JSON (parse error at line 1, column "},
        {"[1, 2]", "must hold one JSON object; its values are not used"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        log.clear();
        Settings s = load({{"defaults.json", R"({"links": {"store": "kept"}})"}, {"broken.json", c.text}});
        ASSERT_EQ(errors().size(), 1u);
        // Searching backwards from position 0 can only match at the very start, so a result of 0
        // means that the line begins with this prefix.
        EXPECT_EQ(errors()[0].rfind("Settings file \"" + (folder.path() / "broken.json").string() + "\" ", 0),
                  0u)
            << errors()[0];
        EXPECT_NE(errors()[0].find(c.says), std::string::npos) << errors()[0];
        EXPECT_EQ(s.links.store, "kept");
    }

    log.clear();
    // This path is never written, so both loads below meet a missing file and differ only in the
    // flag.
    auto missing = folder.path() / "nowhere.json";
    platform::loadSettings({{missing, false}});
    EXPECT_TRUE(errors().empty()) << "the user's own file may be missing";
    platform::loadSettings({{missing, true}});
    EXPECT_EQ(errors(), std::vector<std::string>{"Settings file \"" + missing.string() +
                                                 "\" cannot be read; its values are not used"});
}

// The formats share a set of keys, but grantsReward belongs to rewarded and is unknown under
// banner. The first half loads valid values for two formats, the second half checks the
// complaints.
TEST_F(SettingsTest, TheMediationStandInsOutcomesAreReadPerFormatWithOnlyTheKeysThatApply) {
    Settings s = load({{"sdk.json", R"({"ads": {"mediation": {
        "initializeFrames": 7, "eventFrames": 3, "networkName": "Net",
        "rewarded": {"fills": false, "failFirst": 2, "errorCode": "NoNetwork", "loadFrames": 9,
                     "showSeconds": 1.5, "displayFails": true, "grantsReward": false, "revenue": 0.25},
        "banner": {"fills": false, "revenue": 0.5}}}})"}});
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors().empty()) << errors().front();
    const auto& m = s.ads.mediation;
    EXPECT_EQ(m.initializeFrames, 7);
    EXPECT_EQ(m.eventFrames, 3);
    EXPECT_EQ(m.networkName, "Net");
    EXPECT_FALSE(m.rewarded.fills);
    EXPECT_EQ(m.rewarded.failFirst, 2);
    EXPECT_EQ(m.rewarded.errorCode, platform::AdErrorCode::NoNetwork);
    EXPECT_EQ(m.rewarded.loadFrames, 9);
    // Comparing exactly is fine here: 1.5, like 0.25 and 0.5 below, has an exact binary form.
    EXPECT_EQ(m.rewarded.showSeconds, 1.5);
    EXPECT_TRUE(m.rewarded.displayFails);
    EXPECT_FALSE(m.rewarded.grantsReward);
    EXPECT_EQ(m.rewarded.revenue, 0.25);
    EXPECT_FALSE(m.banner.fills);
    EXPECT_EQ(m.banner.revenue, 0.5);
    EXPECT_TRUE(m.interstitial.fills) << "untouched formats keep filling";

    log.clear();
    // The returned settings are dropped because only the log matters in this half.
    load({{"bad.json", R"({"ads": {"mediation": {"banner": {"grantsReward": true},
        "interstitial": {"errorCode": "Broken", "revenue": -1}}}})"}});
    const std::string file = "Settings file \"" + (folder.path() / "bad.json").string() + "\": ";
    // A wrong name is quoted in its message, but a number out of range is reported by kind alone:
    // -1 appears as "a number".
    EXPECT_EQ(errors(),
              (std::vector<std::string>{
                  file + "unknown key \"ads.mediation.banner.grantsReward\"; it is ignored",
                  file + "\"ads.mediation.interstitial.errorCode\" should be one of Unspecified, NoFill, "
                         "AdLoadFailed, AdDisplayFailed, NetworkError, NetworkTimeout, NoNetwork, "
                         "FullscreenAdNotReady, InvalidAdUnitId, SdkNotInitialized, found \"Broken\"; the "
                         "default is used",
                  file + "\"ads.mediation.interstitial.revenue\" should be a number from 0 to 1000, found a "
                         "number; the default is used",
              }));
}

// Loads the real asset file and not a written one, so an edit to that file can fail this test. The
// asset folder comes from a macro that has to be defined when the test is built.
TEST_F(SettingsTest, TheGamesOwnDefaultsLoadCleanlyWithAFlagEntryForEveryPlacement) {
    Settings s =
        platform::loadSettings({{std::filesystem::path(COACHLINE_ASSET_DIR) / "settings.json", true}});
    EXPECT_TRUE(errors().empty()) << errors().front();
    EXPECT_FALSE(s.ads.sdkKey.empty());
    EXPECT_GE(s.ads.banners.size(), 3u);
    // A plain run shows ads: every format of the mediation stand-in fills.
    for (auto format :
         {platform::AdFormat::Interstitial, platform::AdFormat::Rewarded, platform::AdFormat::AppOpen,
          platform::AdFormat::Banner, platform::AdFormat::MediumRectangle}) {
        // All three conditions are needed for a plain run: the format fills, no first loads fail,
        // and showing does not fail.
        const auto& b = s.ads.mediation.of(format);
        EXPECT_TRUE(b.fills && b.failFirst == 0 && !b.displayFails) << platform::adFormatName(format);
    }
    EXPECT_TRUE(s.ads.mediation.rewarded.grantsReward);
    for (const auto* ids :
         {&s.ads.interstitial, &s.ads.rewarded, &s.ads.rewardedInterstitial, &s.ads.appOpen}) {
        EXPECT_EQ(ids->android.size(), 3u);
        EXPECT_EQ(ids->ios.size(), 3u);
    }
    for (const auto* link :
         {&s.links.privacyPolicy, &s.links.store, &s.links.developerPage, &s.links.otherGame, &s.links.share})
        EXPECT_FALSE(link->empty());
    EXPECT_TRUE(std::filesystem::exists(s.services.remoteServerFile)) << s.services.remoteServerFile;
    // These names are compared exactly, and their capitals are mixed, so a renamed flag must be
    // changed both here and in the asset file.
    const char* flags[] = {"disable_all_ads",
                           "level_restart_inter",
                           "level_pause_inter",
                           "gameplay_inter",
                           "gameplay_loading_inter",
                           "level_start_loading_inter",
                           "level_complete_inter",
                           "level_fail_inter",
                           "level_next_inter",
                           "mainmenu_inter",
                           "mode_inter",
                           "Daily_reward_inter",
                           "Enable_Extra_Interstitials",
                           "Show_banner_top_left",
                           "Show_banner_top_right",
                           "Show_banner_bottom_left",
                           "show_appopen_after_interstitial",
                           "show_appopen_at_start",
                           "Enable_Rewarded_Ads"};
    for (const char* flag : flags) {
        SCOPED_TRACE(flag);
        // Counting, instead of stopping at the first match, catches a flag that is listed twice as
        // well as one that is absent.
        int found = 0;
        for (const auto& e : s.services.remoteData) {
            // The empty test comes first because a null list element has no key to read.
            if (!e || e->key != flag) continue;
            ++found;
            EXPECT_EQ(e->valueType, platform::RemoteEntryType::Bool);
            EXPECT_TRUE(e->defaultvalue == "true" || e->defaultvalue == "false") << e->defaultvalue;
            EXPECT_EQ(e->value, e->defaultvalue);
        }
        EXPECT_EQ(found, 1);
    }
}

TEST_F(SettingsTest, TheUserFileLivesInTheConfigFolderAndAppliesBetweenDefaultsAndTheCommandLine) {
    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    // Copied before the variable is changed, since the pointer from getenv may no longer be valid
    // after setenv.
    std::string saved = oldConfig ? oldConfig : "";
    setenv("XDG_CONFIG_HOME", folder.path().c_str(), 1);
    EXPECT_EQ(platform::userSettingsFile(), folder.path() / "coachline" / "settings.json");
    // The list runs from lowest to highest rank: assets, the user's file, then the command line.
    // Only the user's file is checked as optional here.
    auto files = platform::settingsFiles("/assets", std::filesystem::path("/tmp/run.json"));
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0].path, std::filesystem::path("/assets/settings.json"));
    EXPECT_TRUE(files[0].mustExist);
    EXPECT_EQ(files[1].path, folder.path() / "coachline" / "settings.json");
    EXPECT_FALSE(files[1].mustExist);
    EXPECT_EQ(files[2].path, std::filesystem::path("/tmp/run.json"));
    // A variable that was not set before is removed again, because an empty value is not the same
    // as no value.
    if (oldConfig)
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

// The value returned by install keeps the settings current for as long as it lives. Installations
// nest, and ending the inner one brings back the outer one.
TEST_F(SettingsTest, InstalledSettingsAreCurrentUntilTheirInstallationEnds) {
    EXPECT_TRUE(Settings::current().links.store.empty()) << "built-in defaults when none are installed";
    Settings first;
    first.links.store = "first";
    {
        // The result must be kept in a variable; a discarded one would end the installation at
        // once.
        auto outer = Settings::install(first);
        Settings second;
        second.links.store = "second";
        {
            auto inner = Settings::install(second);
            EXPECT_EQ(Settings::current().links.store, "second");
        }
        EXPECT_EQ(Settings::current().links.store, "first");
    }
    EXPECT_TRUE(Settings::current().links.store.empty());
}

// Only values that the settings hold replace the machine's own readings. The second device
// receives empty settings and must still report the memory read from the machine.
TEST_F(SettingsTest, DeviceSettingsOverrideTheMachinesReadings) {
    Settings s = load(
        {{"device.json",
          R"({"device": {"memoryMB": 1500, "online": false, "platform": "android", "applicationVersion": "1.2"}})"}});
    engine::DeviceInfo device;
    platform::applyDeviceSettings(s.device, device);
    EXPECT_EQ(device.systemMemoryMB(), 1500);
    EXPECT_FALSE(device.online());
    EXPECT_EQ(device.platform(), engine::Platform::Android);
    EXPECT_EQ(device.applicationVersion(), "1.2");

    engine::DeviceInfo untouched;
    platform::applyDeviceSettings(Settings{}.device, untouched);
    EXPECT_EQ(untouched.systemMemoryMB(), engine::DeviceInfo::readSystemMemoryMB());
}

}  // namespace
