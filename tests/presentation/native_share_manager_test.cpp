/*
 * Drives sharing from a scene layout through to the device's share sheet and checks where the text
 * comes from: a layout may set the message, while the link comes from the settings. The fixture
 * writes that link before the engine starts, and each test then loads its own scenes. The second
 * test follows one manager across scene loads through the static NativeShareManager::instance.
 */
#include <gtest/gtest.h>

#include "platform/url_opener.h"
#include "presentation/native_share_manager.h"
#include "support/device_services_fixture.h"

namespace {

class NativeShareManagerTest : public testing_support::DeviceServicesFixture {
  protected:
    NativeShareManagerTest() {
        platform::UrlOpener::setLaunching(false);
        settings.links.share = "https://store.example/apps/details?id=example.coachline";
        start();
    }
};

TEST_F(NativeShareManagerTest, TheShareSheetGetsTheMessageALineBreakAndTheLinkFromSettings) {
    loadLayout(
        R"({"objects": [{"name": "NativeShareManager", "components": [{"type": "NativeShareManager"}]}]})");
    ASSERT_TRUE(call("NativeShareManager", "ShareGame"));
    const auto& shared = devices().shareSheet().shared();
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_EQ(shared[0].action, "android.intent.action.SEND");
    EXPECT_EQ(shared[0].type, "text/plain");
    EXPECT_EQ(shared[0].extraText,
              "Check out this awesome game!\nhttps://store.example/apps/details?id=example.coachline");
    EXPECT_EQ(shared[0].chooserTitle, "Share via");
    EXPECT_TRUE(log.contains("Share via: recorded the text (no desktop to share with)"));
    // The transcript writes the line break as a backslash and an n, unlike the real break in
    // extraText.
    EXPECT_TRUE(
        engine.transcript().contains("share text/plain \"Check out this awesome "
                                     "game!\\nhttps://store.example/apps/details?id=example.coachline\""));
}

TEST_F(NativeShareManagerTest, OneManagerOutlivesSceneLoadsAndALayoutCannotChangeTheLink) {
    loadLayout(R"({"objects": [{"name": "NativeShareManager", "components": [{"type": "NativeShareManager",
                  "shareMessage": "Drive with me!"}]},
                 {"name": "Second", "components": [{"type": "NativeShareManager"}]}]})");
    // Of two managers in one scene the first wins; the second one's whole object is gone after a
    // frame.
    stepFrames(1);
    EXPECT_FALSE(find("Second"));
    loadLayout(R"({"objects": []})", "Next");
    ASSERT_TRUE(NativeShareManager::instance);
    // Living in the persistent scene is what carries the manager, with its message, past the load
    // of "Next".
    EXPECT_EQ(NativeShareManager::instance->object().scene(), &engine.scenes().persistent());
    EXPECT_EQ(NativeShareManager::instance->shareText(),
              "Drive with me!\nhttps://store.example/apps/details?id=example.coachline");
    // Counted before the last layout, which provokes a complaint on purpose.
    EXPECT_EQ(errorCount(), 0);

    loadLayout(R"({"objects": [{"name": "Other", "components": [{"type": "NativeShareManager",
                  "shareURL": "https://elsewhere.example"}]}]})",
               "Third");
    EXPECT_TRUE(log.containsSubstring("field \"NativeShareManager.shareURL\": unknown field"));
}

}  // namespace
