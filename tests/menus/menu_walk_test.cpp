// A first launch played by the program itself, headless, from a fresh data
// folder: the script's expect lines check each screen on the way.

#include <gtest/gtest.h>

#include <filesystem>

#include "support/run_program.h"
#include "support/temp_folder.h"

using testing_support::runCoachline;
using testing_support::TempFolder;

namespace {

TEST(MenuWalk, AFirstLaunchClaimsTheRewardBuysABusAndReachesTheFirstRouteLevel) {
    // Both folders start empty and belong to this test alone. The second stands in for the user's
    // configuration folder, so settings on the machine running the test do not leak into the walk.
    TempFolder data, config;
    const auto script = std::filesystem::path(COACHLINE_TEST_FIXTURES) / "menus" / "first_drive.txt";
    auto run = runCoachline({"--script", script.string(), "--data-dir", data.path().string()},
                            {"XDG_CONFIG_HOME=" + config.path().string()});
    // The script does its checking inside the program, so the exit code is its verdict here; the
    // program's output is attached to show which step went wrong.
    EXPECT_EQ(run.exitCode, 0) << run.output;

    // What the walk left in the store for the next launch.
    auto dump = runCoachline({"store", "dump", "--data-dir", data.path().string()});
    EXPECT_EQ(dump.exitCode, 0) << dump.output;
    // Only the presence of each key in the dump is checked, not its value.
    for (const char* line : {"TotalCash", "Vehicle0", "Vehicle1", "CurrentDay", "LastClaimTime", "Weather"})
        EXPECT_NE(dump.output.find(line), std::string::npos) << line << " in\n" << dump.output;
}

// Here the script, not this test, holds the steps and their expectations; a clean exit is all that
// is asked for.
TEST(MenuWalk, APlayerWhoWaitsOnTheSplashGoesOnFromItsLoadingCover) {
    TempFolder data, config;
    const auto script = std::filesystem::path(COACHLINE_TEST_FIXTURES) / "menus" / "splash_wait.txt";
    auto run = runCoachline({"--script", script.string(), "--data-dir", data.path().string()},
                            {"XDG_CONFIG_HOME=" + config.path().string()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST(MenuWalk, EveryDrivingModeCanBeClickedThroughFromTheMainMenu) {
    TempFolder data, config;
    const auto script = std::filesystem::path(COACHLINE_TEST_FIXTURES) / "menus" / "every_mode.txt";
    auto run = runCoachline({"--script", script.string(), "--data-dir", data.path().string()},
                            {"XDG_CONFIG_HOME=" + config.path().string()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST(MenuWalk, TheAutoplayPlaysTheTenParkingLevelsInARowEachOpenedByTheOneBefore) {
    TempFolder data, config;
    const auto script = std::filesystem::path(COACHLINE_TEST_FIXTURES) / "menus" / "parking_in_a_row.txt";
    auto run = runCoachline({"--script", script.string(), "--data-dir", data.path().string()},
                            {"XDG_CONFIG_HOME=" + config.path().string()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // Counts how often the completion message occurs. Each search resumes one character past the
    // start of the last match, so no match is counted twice, and it ends when find returns npos.
    int completed = 0;
    for (size_t at = 0; (at = run.output.find("the loaded level complete after", at)) != std::string::npos;
         ++at)
        ++completed;
    EXPECT_EQ(completed, 10) << run.output;
}

TEST(MenuWalk, TheMainMenusShareAndReviewReachTheStartUpScenesServicesOnAFirstLaunch) {
    TempFolder data, config;
    const auto script = std::filesystem::path(COACHLINE_TEST_FIXTURES) / "menus" / "share_review.txt";
    auto run = runCoachline({"--script", script.string(), "--data-dir", data.path().string()},
                            {"XDG_CONFIG_HOME=" + config.path().string()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // Checked besides the exit code: this message must not appear anywhere in the output, which
    // shows that the services were found running.
    EXPECT_EQ(run.output.find("is running (it starts with the start-up scene)"), std::string::npos)
        << run.output;
}

TEST(MenuWalk, APhotoTakenDuringARouteLevelLandsInTheGalleryFolder) {
    // The third folder is handed over as the user's pictures folder, so the photo lands where the
    // test can count it and not among real pictures.
    TempFolder data, config, pictures;
    const auto script = std::filesystem::path(COACHLINE_TEST_FIXTURES) / "menus" / "route_photo.txt";
    auto run = runCoachline(
        {"--script", script.string(), "--data-dir", data.path().string()},
        {"XDG_CONFIG_HOME=" + config.path().string(), "XDG_PICTURES_DIR=" + pictures.path().string()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    int photos = 0;
    const auto album = pictures.path() / "MyGallery";
    // Iterating over a missing folder would throw. With this guard a missing album leaves the
    // count at 0, and the test fails on the expectation below with the program's output attached.
    if (std::filesystem::exists(album))
        for (const auto& entry : std::filesystem::directory_iterator(album))
            photos += entry.path().extension() == ".png" &&
                      entry.path().filename().string().starts_with("Screenshot_");
    // Exactly one, counting only PNG files whose names begin with the screenshot prefix; other
    // files in the album are ignored.
    EXPECT_EQ(photos, 1) << run.output;
}

}  // namespace
