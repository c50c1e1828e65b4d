/*
 * Feeds two settings texts into one settings object: a valid one that must be taken over silently,
 * then one whose every entry is wrong. The log is captured throughout, because each bad entry must
 * be reported by file name and key. Since the object is shared, the second half also shows that
 * rejected entries leave earlier values alone.
 */
#include <gtest/gtest.h>

#include "engine/log.h"
#include "platform/settings.h"

namespace {

TEST(DeviceServiceSettings, TheStandInsOutcomesAreReadAndBadValuesNamed) {
    // Keeps the errors provoked below out of the test's terminal output; the capture still
    // receives them.
    engine::Log::setTerminalEnabled(false);
    engine::LogCapture log;
    platform::Settings s;
    platform::applySettingsText(s, R"({
        "storeUpdate": {"requestError": "ErrorUnknown", "availability": "UpdateAvailable",
                        "immediateAllowed": false, "flowResult": "Canceled", "latencyFrames": 7},
        "notifications": {"grantOnRequest": false},
        "wifiSettings": {"openError": "No Activity found"}})",
                                "a.json");
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(s.storeUpdate.requestError, platform::UpdateErrorCode::ErrorUnknown);
    EXPECT_EQ(s.storeUpdate.availability, platform::UpdateAvailability::UpdateAvailable);
    EXPECT_FALSE(s.storeUpdate.immediateAllowed);
    EXPECT_EQ(s.storeUpdate.flowResult, platform::UpdateFlowResult::Canceled);
    EXPECT_EQ(s.storeUpdate.latencyFrames, 7);
    EXPECT_FALSE(s.notifications.grantOnRequest);
    EXPECT_EQ(s.wifiSettings.openError, "No Activity found");

    // Four kinds of mistake at once: a name outside the allowed set, a number below the minimum of
    // 1, a number where a name belongs, and an unknown key.
    platform::applySettingsText(s, R"({"storeUpdate": {"availability": "Maybe", "latencyFrames": 0,
                                        "requestError": 3}, "notifications": {"grant": true}})",
                                "b.json");
    // The lists are compared whole, so the number, order and exact wording of the messages all
    // count.
    EXPECT_EQ(
        log.texts(engine::LogLevel::Error),
        (std::vector<std::string>{
            "Settings file \"b.json\": \"storeUpdate.availability\" should be one of Unknown, "
            "UpdateNotAvailable, UpdateAvailable, UpdateInProgress, found \"Maybe\"; the default is used",
            "Settings file \"b.json\": \"storeUpdate.latencyFrames\" should be a whole number from 1 to "
            "100000, found a number; the default is used",
            "Settings file \"b.json\": \"storeUpdate.requestError\" should be a name, found a number; the "
            "default is used",
            "Settings file \"b.json\": unknown key \"notifications.grant\"; it is ignored",
        }));
    EXPECT_EQ(s.storeUpdate.availability, platform::UpdateAvailability::UpdateAvailable)
        << "kept from before";
    // Still the 7 from the first text: the rejected 0 is neither stored nor raised to the minimum.
    EXPECT_EQ(s.storeUpdate.latencyFrames, 7);
}

}  // namespace
