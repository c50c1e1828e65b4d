// The services as a run of the game starts them: the program, headless and
// traced, with the services scene as its start-up scene.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "services/services_fixture.h"
#include "support/run_program.h"

using testing_support::runCoachline;
using testing_support::TempFolder;

namespace {

const std::filesystem::path kAssets = COACHLINE_ASSET_DIR;

// A file that can't be opened gives an empty string and no error here, so a missing asset shows up
// later, as bad content where the text is used.
std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The game's own settings and server file, with a scene list that starts on the services scene.
class ServicesRun : public ::testing::Test {
  protected:
    ServicesRun() {
        assets.write("settings.json", readFile(kAssets / "settings.json"));
        assets.write("remote_server.json", readFile(kAssets / "remote_server.json"));
        // The scene list is the one file that differs from the game's assets. It names
        // Services.json by its path under kAssets, so the scene itself is the real one and not a
        // copy.
        assets.write("scenes/build.json", R"({"scenes": [{"name": "Services", "file": ")" +
                                              (kAssets / "scenes" / "Services.json").string() + "\"}]}");
    }
    // Starts the program as a separate process that takes its assets from the temporary folder.
    // The data folder and XDG_CONFIG_HOME are temporary too, which keeps the configuration of
    // whoever runs the tests out of it. Two runs within one test share the same data folder.
    testing_support::ProgramResult run(const std::filesystem::path& settingsFile) {
        return runCoachline(
            {"--headless", "--seconds", "2", "--trace", "--settings", settingsFile.string(), "--data-dir",
             data.path().string()},
            {"COACHLINE_ASSETS=" + assets.path().string(), "XDG_CONFIG_HOME=" + config.path().string()});
    }
    // Where each wanted part first appears in the output, after the one before it.
    static void expectInOrder(const std::string& output, const std::vector<std::string>& parts) {
        size_t at = 0;
        for (const auto& part : parts) {
            // The search resumes behind the previous match, so a part that occurs too early
            // doesn't count. For the output "b a" and the parts "a", "b", the first is found at 2,
            // the search goes on from 3, and "b" is reported missing.
            size_t found = output.find(part, at);
            ASSERT_NE(found, std::string::npos)
                << "\"" << part << "\" is missing after the earlier lines in\n"
                << output;
            at = found + part.size();
        }
    }

    TempFolder assets, data, config, files;
};

TEST_F(ServicesRun, AServerThatTurnsAllAdsOffIsFetchedActivatedAndReloadedInOrder) {
    // One key is served and the other is left out, so the same run shows a value taken from the
    // server and one that falls back to its default.
    files.write("server.json", R"({"values": {"disable_all_ads": true}, "fetch": {"latencyFrames": 10}})");
    auto settings =
        files.write("settings.json",
                    R"({"debug": {"adsDebugMode": true}, "services": {"remoteServerFile": "server.json"}})");
    auto r = run(settings);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    expectInOrder(r.output,
                  {
                      " scene \"Services\" loaded",
                      " info [Firebase] Initialized successfully.",
                      " info FirebaseRemoteConfigHandler Start called",
                      " info Fetching data...",
                      " remote-config fetch requested (maximum cache age 0 s)",
                      " remote-config fetch Success: 1 value",
                      " info Fetch completed successfully!",
                      " info Firebase RemoteConfig initialized successfully.",
                      " remote-config activated: 1 value",
                      " info Remote data loaded and ready (last fetch time ",
                      " info LoadManual_RemoteData Called",
                      " info Fetched value for key 'disable_all_ads': True (from server)",
                      " info Key 'level_complete_inter' does NOT exist on server \u2014 using default: true",
                  });
    // The whole output is searched, because expectInOrder() passes over whatever stands between
    // its parts.
    EXPECT_EQ(r.output.find(" error "), std::string::npos) << r.output;
}

TEST_F(ServicesRun, ABrokenServerFileIsNamedAndTheTableTakesItsDefaults) {
    // The text breaks off inside the literal, so the flag must read as its default false and not
    // as the half-written true. The exit code stays 0: a failed fetch doesn't end the run.
    auto server = files.write("server.json", R"({"values": {"disable_all_ads": tru)");
    auto settings =
        files.write("settings.json",
                    R"({"debug": {"adsDebugMode": true}, "services": {"remoteServerFile": "server.json"}})");
    auto r = run(settings);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // The settings give the bare name server.json, while the message carries the full path of the
    // file that lies beside them.
    expectInOrder(r.output,
                  {
                      " error Remote configuration server file \"" + server.string() + "\" is not valid JSON",
                      " error Fetch encountered an error.",
                      " error Fetch failed for unknown reason",
                      " info LoadManual_RemoteData Called",
                      " info Key 'disable_all_ads' does NOT exist on server \u2014 using default: false",
                  });
}

TEST_F(ServicesRun, ABrokenSettingsFileIsNamedAndTheGameRunsOnItsDefaults) {
    // The unclosed array spoils the file as a whole, so the wrong type in front of it goes
    // unreported. The second half of the test puts that mistake alone into well-formed JSON, where
    // it is named with its key.
    auto settings = files.write("settings.json", R"({"debug": {"adsDebugMode": "on"}, "services": [)");
    auto r = run(settings);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    expectInOrder(r.output, {
                                " error Settings file \"" + settings.string() + "\" is not valid JSON (",
                                " scene \"Services\" loaded",
                                " remote-config fetch Success",
                                " remote-config activated",
                            });
    EXPECT_EQ(r.output.find("LoadManual_RemoteData Called"), std::string::npos) << "the debug lines stay off";

    auto wrongType = files.write("typed.json", R"({"debug": {"adsDebugMode": "on"}})");
    r = run(wrongType);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find(
                  " error Settings file \"" + wrongType.string() +
                  "\": \"debug.adsDebugMode\" should be true or false, found a text; the default is used"),
              std::string::npos)
        << r.output;
}

// The same scene inside the test, to read the table once the run has fetched.
class ServicesScene : public testing_support::ServicesFixture {};

TEST_F(ServicesScene, AfterTheStartUpFetchTheTableReadsTheServedFlagAsOn) {
    settings = platform::loadSettings({{kAssets / "settings.json", true}});
    // Replaces the server file named by the game's settings with the one serve() writes. This has
    // to come before start(), which makes the services from these settings.
    settings.services.remoteServerFile = folder.path() / "server.json";
    start();
    // Written once the services exist, and its value still arrives, so the file is read at the
    // fetch and not when the services are made.
    serve(R"({"values": {"disable_all_ads": true}})");
    loadLayout(readFile(kAssets / "scenes" / "Services.json"), "Services");
    // The message after << is evaluated when the assertion fails, so [0] isn't applied to an empty
    // list of errors.
    ASSERT_EQ(errorCount(), 0) << log.texts(engine::LogLevel::Error)[0];
    auto& handler = *FirebaseRemoteConfigHandler::Instance;
    EXPECT_EQ(handler.GetRemoteDataValueByString("disable_all_ads"), "false") << "authored before the fetch";
    stepSeconds(2);
    EXPECT_EQ(handler.GetRemoteDataValueByString("disable_all_ads"), "true");
    // The server doesn't send this key, so it keeps its default of true after the fetch.
    EXPECT_EQ(handler.GetRemoteDataValueByString("level_complete_inter"), "true");
    EXPECT_EQ(errorCount(), 0);
}

}  // namespace
