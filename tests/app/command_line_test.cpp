/*
 * Runs the built program with real arguments and judges it by its exit code and printed text. Code
 * 0 means that all went well, 1 that a script line or a checked scene failed, and 2 that the input
 * was refused. Tests that keep saved data or scenes give the program a temporary folder, through
 * --data-dir or the COACHLINE_ASSETS variable. Where two runs share such a folder, the second sees
 * what the first one saved.
 */
#include <gtest/gtest.h>

#include "support/run_program.h"

using testing_support::runCoachline;
using testing_support::TempFolder;

namespace {

TEST(CommandLine, UnknownFlagsAndBadValuesExitTwoNamingThem) {
    // `says` is a part of the expected message, not the whole of it, so some entries stop before
    // the explanation.
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    const Case cases[] = {
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"--fps", "0"}, "option --fps: \"0\" is not"},
        {{"--seconds"}, "option --seconds needs a value"},
        {{"--memory-mb", "lots"}, "option --memory-mb: \"lots\" is not"},
        {{"--script", "/nonexistent/script.txt"},
         "option --script: \"/nonexistent/script.txt\" is not a readable file"},
        {{"store", "list"}, "unknown command \"store list\""},
        {{"--size", "1280"}, "option --size: \"1280\" is not a size WxH of at least 160x120"},
        {{"--size", "100x100"}, "option --size: \"100x100\" is not a size WxH"},
        {{"--vsync", "maybe"}, "option --vsync: \"maybe\" is not on or off"},
        {{"--screenshot"}, "option --screenshot needs a value"},
        {{"--frame-times"}, "option --frame-times needs a value"},
        {{"--at", "-1"}, "option --at: \"-1\" is not a number of seconds of 0 or more"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        auto r = runCoachline(c.args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
        // Exactly one newline means the message is the only output, with no usage text after it.
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
    }
}

TEST(CommandLine, AScriptThatLoadsTheStartupSceneReachesPositionOne) {
    TempFolder dir;
    // The script never loads Splash itself; the start-up scene must get there within half a
    // second. The trace line checks that the scene was really loaded.
    auto script = dir.write("boot.txt",
                            "# the start-up scene hands over to the splash screen\n"
                            "load Startup\n"
                            "wait 0.5\n"
                            "expect scene Splash\n"
                            "expect trace \"Splash\" loaded\n");
    auto r = runCoachline({"--script", script.string(), "--data-dir", dir.path().string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

// The classic city and offroad levels have no menu: --level is how a player reaches them.
TEST(CommandLine, LevelStartsTheGameAtALevelOfAnyModeAndRefusesOneThatIsNotThere) {
    TempFolder dir;
    auto r = runCoachline({"--headless", "--level", "offroad:3", "--seconds", "1", "--trace", "--data-dir",
                           dir.path().string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("scene \"GameplayOffroad\" loaded"), std::string::npos) << r.output;
    // The level has to be the first stop: passing through Splash would leave this line in the
    // trace even if the level was reached in the end.
    EXPECT_EQ(r.output.find("scene \"Splash\" loaded"), std::string::npos) << "no menus on the way";

    // With nine levels, 10 is the first number past the end.
    r = runCoachline({"--headless", "--level", "classic:10", "--data-dir", dir.path().string()});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("option --level: mode \"classic\" has levels 1 to 9; there is no level 10"),
              std::string::npos)
        << r.output;
}

TEST(CommandLine, ScriptsReportMalformedLinesAndFailedExpectations) {
    TempFolder dir;
    auto bad = dir.write("bad.txt", "wait 1\n\n# fine so far\njump 3\n");
    auto r = runCoachline({"--script", bad.string(), "--data-dir", dir.path().string()});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("line 4: unknown command \"jump\""), std::string::npos) << r.output;

    auto failing = dir.write(
        "fail.txt", "store set TotalCash int 500\nexpect store TotalCash 500\nexpect store TotalCash 600\n");
    r = runCoachline({"--script", failing.string(), "--data-dir", dir.path().string()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("fail.txt:3: expect store TotalCash 600: it holds int 500"), std::string::npos)
        << r.output;
}

// Each script ends on one line and its exit code: 2 for a malformed line
// (nothing runs), 1 for a line after the game quit, 0 when the quit was expected.
TEST(CommandLine, ScriptsThatQuitEarlyOrHoldNumbersThatDoNotFitSayWhichLine) {
    // An empty `says` marks a script that should succeed; only its exit code is checked.
    struct Case {
        const char* script;
        int exitCode;
        const char* says;
    };
    // The limits agree with each other: ten years of 365.25 days are 87660 hours, or 315576000
    // seconds. 2147483647 is the largest signed 32-bit integer, and 1e50 is far above the largest
    // float, about 3.4e38. In the quit cases, "expect quit" accepts the quit but does not let
    // "wait" run after it, while "expect scene" still works, since it only looks at the state left
    // behind.
    const Case cases[] = {
        {"wait 1e50\n", 2, "s.txt: line 1: wait needs a number of seconds from 0 to 315576000 (ten years)"},
        {"memory 99999999999\n", 2,
         "s.txt: line 1: memory needs a whole number of megabytes from 1 to 2147483647"},
        {"store set Speed float 1e50\n", 2, "s.txt: line 1: store set: \"1e50\" does not fit a float"},
        {"clock +1e300\n", 2, "s.txt: line 1: clock takes +HOURS or -HOURS, at most 87660 hours (ten years)"},
        {"wait 0.1\nenter \"Trafic trigger\n", 2, "s.txt: line 2: a double quote is not closed"},
        {"load MainMenu\ncall MainMenu.quit\nwait 1\n", 1,
         "s.txt:3: wait 1: the game quit at line 2; this line cannot run"},
        {"load MainMenu\ncall MainMenu.quit\nexpect quit\nwait 1\n", 1,
         "s.txt:4: wait 1: the game quit at line 2; this line cannot run"},
        {"load MainMenu\nexpect quit\n", 1, "s.txt:2: expect quit: the game has not quit"},
        {"load MainMenu  # the menu\ncall MainMenu.quit\nexpect quit\nexpect scene MainMenu\n", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // A fresh folder for each case, so nothing saved by one script can reach the next.
        TempFolder dir;
        auto script = dir.write("s.txt", c.script);
        auto r = runCoachline({"--script", script.string(), "--data-dir", dir.path().string()});
        EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
        if (*c.says) {
            // The script's full folder goes in front and a newline behind, so the message must
            // give the whole path and end exactly where `says` ends.
            EXPECT_NE(r.output.find(script.parent_path().string() + "/" + c.says + "\n"), std::string::npos)
                << r.output;
            EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
        }
    }
}

TEST(CommandLine, StoreDumpListsEverySavedKeySorted) {
    TempFolder dir;
    // The keys are stored out of order on purpose, so the dump has to do the sorting. A text value
    // runs to the end of its line, spaces included.
    auto script = dir.write("set.txt",
                            "store set name text Ada Lovelace\n"
                            "store set VolumeValue float 0.5\n"
                            "store set TotalCash int 1500\n"
                            "store set Weather text night\n"
                            "expect trace store TotalCash int 1500\n");
    ASSERT_EQ(runCoachline({"--script", script.string(), "--data-dir", dir.path().string()}).exitCode, 0);
    // A second process reads the store, so the values must have reached the data folder before the
    // first one exited.
    auto r = runCoachline({"store", "dump", "--data-dir", dir.path().string()});
    EXPECT_EQ(r.exitCode, 0);
    // Key, type and value are separated by tabs. Capitals sort before small letters, which puts
    // "name" after "Weather".
    EXPECT_EQ(r.output,
              "TotalCash\tint\t1500\n"
              "VolumeValue\tfloat\t0.5\n"
              "Weather\ttext\tnight\n"
              "name\ttext\tAda Lovelace\n");
}

TEST(CommandLine, TheDesktopEntryIsValid) {
    // The validator is a tool of the system, not of the game; a machine without it skips the test
    // rather than failing it.
    if (!std::filesystem::exists("/usr/bin/desktop-file-validate"))
        GTEST_SKIP() << "desktop-file-validate is missing";
    auto r = testing_support::runProgram(
        {"/usr/bin/desktop-file-validate", std::string(COACHLINE_SOURCE_DIR) + "/desktop/coachline.desktop"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // The output must be empty as well, so a remark from the validator fails the test even when it
    // exits with 0.
    EXPECT_EQ(r.output, "");
}

TEST(CommandLine, CheckPassesOnTheGamesScenesAndFailsOnABrokenOne) {
    // Run without the assets variable, so this checks the scenes the game normally uses.
    auto r = runCoachline({"check"});
    EXPECT_EQ(r.exitCode, 0) << r.output;

    TempFolder assets;
    assets.write("scenes/build.json", R"({"scenes": [{"name": "Broken"}]})");
    // Two separate mistakes: A names a type that is not registered, and B is bound to an object
    // that exists but has the wrong name. The check has to go on after the first to reach the
    // total of 2 problems.
    assets.write("scenes/Broken.json", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]},
        {"name": "B", "components": [{"type": "Splash", "loadingpanel": "Panel"}]}, {"name": "Panel"}]})");
    r = runCoachline({"check"}, {"COACHLINE_ASSETS=" + assets.path().string()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("object \"A\": unknown component type \"Nope\""), std::string::npos) << r.output;
    EXPECT_NE(
        r.output.find("object \"B\", field \"Splash.loadingpanel\": the object bound here must be named "
                      "\"loadingpanel\" (found \"Panel\")"),
        std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("1 scenes checked, 2 layout problems"), std::string::npos) << r.output;
}

TEST(CommandLine, CheckNamesABusChildMissingOrMisplacedAtItsDeclaredPlace) {
    // Bus 0 holds its first two children where the route code reaches them, the stop view where the
    // drop-off view belongs, and nothing from place 3 on.
    TempFolder assets;
    assets.write("scenes/build.json", R"({"scenes": [{"name": "Route"}]})");
    // Places count from zero, so "bus0stopview" is at place 2, where "bus*dropoffview" belongs. It
    // is reported there as the wrong child, and place 3, its proper place, is reported as empty.
    assets.write("scenes/Route.json", R"({"objects": [
        {"name": "manager", "components": [{"type": "GameplayController", "Players": ["Players0"]}]},
        {"name": "Players0", "children": [{"name": "bus0boarding"}, {"name": "bus0alighting"},
                                          {"name": "bus0stopview"}]}]})");
    auto r = runCoachline({"check"}, {"COACHLINE_ASSETS=" + assets.path().string()});
    EXPECT_EQ(r.exitCode, 1);
    // The shared start of each message: the scene file, the object and the field. The pieces added
    // below differ only in the place and the name wanted there.
    const std::string where = "Route.json\": object \"Players0\", field \"GameplayController.Players\": ";
    EXPECT_NE(
        r.output.find(where + "the child at place 2 is \"bus0stopview\"; it must be \"bus*dropoffview\""),
        std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find(where + "no child at place 3 (it must be \"bus*stopview\")"), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find(where + "no child at place 6 (it must be \"bus*markers\")"), std::string::npos)
        << r.output;
    // The first two children are correct, so their places must not be mentioned. This shows that
    // "bus*" in a declared name accepts "bus0".
    EXPECT_EQ(r.output.find("place 0"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("place 1"), std::string::npos) << r.output;
}

}  // namespace
