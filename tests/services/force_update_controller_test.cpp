/*
 * Checks how version texts are read and ordered, and how that order decides whether a running
 * build may go on. The controller compares the device's version with the latest one in the layout
 * during the first frame; an older build gets the panel and a time scale of 0. A version that
 * cannot be read logs an error and lets the game run. The panel's button opens the store link held
 * in settings.
 */
#include <gtest/gtest.h>

#include "platform/url_opener.h"
#include "services/force_update_controller.h"
#include "services/version_number.h"
#include "support/device_services_fixture.h"

using services::VersionNumber;

namespace {

TEST(VersionNumber, PartsCompareAsNumbersAndAMissingPartIsLowest) {
    struct Case {
        const char* lower;
        const char* higher;
    };
    // Parts are compared as numbers, so "1.10" is above "1.9" because 10 is above 9, though as
    // text it would sort lower. A missing part ranks below a written 0, which puts "1.2" under
    // "1.2.0".
    const Case cases[] = {
        {"1.9", "1.10"}, {"1.2", "1.2.0"}, {"1.2.9", "1.3"}, {"0.9.9.9", "1.0"}, {"1.2.3", "1.2.3.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lower) + " < " + c.higher);
        auto lower = VersionNumber::parse(c.lower), higher = VersionNumber::parse(c.higher);
        // Both results are optional, so they must be present before they are dereferenced below.
        ASSERT_TRUE(lower && higher);
        EXPECT_LT(*lower, *higher);
        EXPECT_GT(*higher, *lower);
    }
    // Leading zeros vanish when a part is read as a number: both texts give 1 and 2.
    EXPECT_EQ(*VersionNumber::parse("01.2"), *VersionNumber::parse("1.02"));
}

TEST(VersionNumber, OnlyTwoToFourPartsOfDigitsParse) {
    // Signs, spaces, letters and empty parts are all refused. The last entry is one above the
    // largest 32-bit signed integer; that largest value itself is accepted below.
    for (const char* bad : {"", "1", "1.2.3.4.5", "1..2", "1.2.", ".1.2", "a.b", "1.-2", "+1.2", " 1.2",
                            "1.2 ", "1.2-beta", "2147483648.0"}) {
        EXPECT_FALSE(VersionNumber::parse(bad)) << '"' << bad << '"';
    }
    for (const char* good : {"0.0", "1.2.3", "1.2.3.4", "2147483647.0"})
        EXPECT_TRUE(VersionNumber::parse(good)) << good;
}

class ForceUpdateControllerTest : public testing_support::DeviceServicesFixture {
  protected:
    // The panel starts shown, as an author may leave it; the check decides.
    void layOut(const std::string& latest) {
        // The version is spliced into the JSON as it stands, so it must not contain a quote or a
        // backslash.
        loadLayout(R"({"objects": [
            {"name": "ForceUpdateController", "components": [{"type": "ForceUpdateController",
                "mainPanelObject": "mainPanelObject", "latestVersion": ")" +
                   latest + R"("}]},
            {"name": "mainPanelObject", "rect": {"size": [1920, 1080]}, "children": [
              {"name": "UpdateNow", "rect": {"size": [420, 110]}, "components": [{"type": "Button",
                "onClick": [{"call": "ForceUpdateController.RedirectToPlaystore", "target": "ForceUpdateController"}]}]}]}]})");
    }
    bool panelShown() { return find("mainPanelObject")->activeSelf(); }
};

TEST_F(ForceUpdateControllerTest, AnOlderRunningBuildIsBlockedBehindThePanelAndOthersGoOn) {
    struct Case {
        const char* current;
        const char* latest;
        bool blocked;
        std::string error;  // empty: none
    };
    // Equal and newer builds go on. "1.2" against "1.2.0" is blocked, since the missing part
    // counts as older. In the last two rows one side cannot be read, and the panel is still hidden
    // although the layout shows it.
    const Case cases[] = {
        {"1.9", "1.10", true, ""},
        {"1.10", "1.10", false, ""},
        {"1.10", "1.9", false, ""},
        {"1.2", "1.2.0", true, ""},
        {"1.9", "", false, "Could not parse versions. Current: 1.9, Latest: "},
        {"dev-build", "1.10", false, "Could not parse versions. Current: dev-build, Latest: 1.10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.current) + " / " + c.latest);
        // A blocked row leaves time stopped, so the scale is put back before the next row checks
        // it.
        engine.clock().setTimeScale(1);
        // Set before the layout is loaded, because the controller reads it within the next frame.
        engine.device().overrideApplicationVersion(c.current);
        log.clear();
        layOut(c.latest);
        stepFrames(1);
        const std::string versions = std::string("Current: ") + c.current + ", Latest: " + c.latest;
        EXPECT_TRUE(log.contains(versions));
        EXPECT_EQ(panelShown(), c.blocked);
        EXPECT_EQ(engine.clock().timeScale(), c.blocked ? 0 : 1);
        EXPECT_EQ(log.contains("Update Available! " + versions), c.blocked);
        EXPECT_EQ(log.texts(engine::LogLevel::Error),
                  c.error.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.error});
    }
}

TEST_F(ForceUpdateControllerTest, TheUpdateButtonOpensTheStorePageFromSettingsOnly) {
    // Launching is off, so the log lines are what show which address was asked for.
    platform::UrlOpener::setLaunching(false);
    settings.links.store = "https://store.example/apps/details?id=example.coachline";
    start();
    engine.device().overrideApplicationVersion("1.0");
    layOut("2.0");
    stepFrames(1);
    ASSERT_TRUE(press("UpdateNow"));
    EXPECT_TRUE(log.contains("Opening https://store.example/apps/details?id=example.coachline"));
    EXPECT_TRUE(panelShown()) << "the panel stays until the update";
    EXPECT_EQ(engine.clock().timeScale(), 0);

    // Only the settings change here. The scene stays as it was, so the same button now sends a
    // link whose scheme is refused.
    settings.links.store = "market://details?id=example.coachline";
    start();
    ASSERT_TRUE(press("UpdateNow"));
    EXPECT_TRUE(
        log.contains("Refused to open \"market://details?id=example.coachline\": only http and https "
                     "addresses are opened"));
}

TEST_F(ForceUpdateControllerTest, WithoutAPanelTheGameIsNotPaused) {
    engine.device().overrideApplicationVersion("1.0");
    loadLayout(
        R"({"objects": [{"name": "ForceUpdateController", "components": [{"type": "ForceUpdateController",
                  "latestVersion": "2.0"}]}]})");
    stepFrames(1);
    // The build is older, yet time keeps running: a pause without the panel would leave the player
    // no button to press.
    EXPECT_EQ(engine.clock().timeScale(), 1);
    EXPECT_TRUE(
        log.contains("ForceUpdateController.mainPanelObject is not set; the update panel is skipped"));
}

}  // namespace
