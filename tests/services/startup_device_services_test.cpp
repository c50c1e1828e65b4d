// The device services as the start-up scene lays them out.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/components.h"
#include "engine/scene.h"
#include "platform/url_opener.h"
#include "presentation/native_share_manager.h"
#include "services/alert_message.h"
#include "services/in_app_review.h"
#include "services/internet_checking.h"
#include "services/notification_controller.h"
#include "support/device_services_fixture.h"

namespace {

std::string startupLayout() {
    std::ifstream in(std::filesystem::path(COACHLINE_ASSET_DIR) / "scenes" / "Startup.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class StartupDeviceServicesTest : public testing_support::DeviceServicesFixture {
  protected:
    StartupDeviceServicesTest() {
        // Has to come before loadLayout(), which looks up the layout's components by their type
        // names.
        app::registerAllComponents();  // the start-up scene holds every layer's services
        // With the game's own settings loaded, the tests can compare links with settings.links and
        // need no addresses of their own. start() then remakes the services from them.
        settings =
            platform::loadSettings({{std::filesystem::path(COACHLINE_ASSET_DIR) / "settings.json", true}});
        start();
        engine.scenes().loadBuildList(std::filesystem::path(COACHLINE_ASSET_DIR) / "scenes" / "build.json");
        // Keeps the review and settings buttons from opening anything on the machine that runs the
        // tests; the log shows what would have been opened.
        platform::UrlOpener::setLaunching(false);
        // Set before the layout loads, because the first frame without a network would raise the
        // internet panel and pause the clock.
        engine.device().overrideReachability(engine::Reachability::ViaLocalAreaNetwork);
        loadLayout(startupLayout(), "Startup");
        stepFrames(2);
    }
};

TEST_F(StartupDeviceServicesTest, AFreshStartSetsUpEveryServiceUnderThePluginManager) {
    EXPECT_EQ(errorCount(), 0) << log.texts(engine::LogLevel::Error)[0];
    for (const char* name :
         {"InAppUpdate", "androidNotifications", "NotificationController", "NativeShareManager",
          "ForceUpdateController", "InternetChecking", "AlertMessage", "InAppReview"}) {
        SCOPED_TRACE(name);
        auto object = find(name);
        // An assertion and not an expectation, since the next line dereferences the object that
        // was looked up.
        ASSERT_TRUE(object);
        EXPECT_EQ(object->scene(), &engine.scenes().persistent());
    }
    EXPECT_TRUE(NotificationController::instance->androidNotifications);
    EXPECT_EQ(devices().notifications().scheduled().size(), 1u) << "the first launch's reminder";
    // The two versions are equal, so no update is due and the panel checked next stays closed.
    EXPECT_TRUE(log.contains("Current: 0.1.0, Latest: 0.1.0"));
    EXPECT_FALSE(find("mainPanelObject")->activeSelf());
    EXPECT_EQ(NativeShareManager::instance->shareURL, settings.links.share);
}

TEST_F(StartupDeviceServicesTest, ThePanelsAndDialogsWorkAsLaidOut) {
    engine.device().overrideReachability(engine::Reachability::NotReachable);
    stepFrames(1);
    EXPECT_TRUE(find("InternetPanel")->activeInHierarchy());
    ASSERT_TRUE(press("TurnOnData"));
    EXPECT_EQ(devices().wifiSettings().requests(), 1);
    engine.device().overrideReachability(engine::Reachability::ViaLocalAreaNetwork);
    stepFrames(1);
    EXPECT_FALSE(find("InternetPanel")->activeInHierarchy());
    // The clock ran at 1 before the network went, and that is the value given back.
    EXPECT_EQ(engine.clock().timeScale(), 1);

    AlertMessage::Instance->ShowAlert_Ok("Saved", "Your bus is in the garage.");
    EXPECT_TRUE(find("alertPanel")->activeInHierarchy());
    EXPECT_FLOAT_EQ(find("dialogueBoxRect")->rect->size.x, 1536);
    ASSERT_TRUE(press("okayButton"));
    EXPECT_FALSE(find("alertPanel")->activeInHierarchy());

    InAppReview::Instance->OpenReviewDialog();
    // Four stars and a submit close the dialog and lead to the store page, which appears as a log
    // line because launching is off.
    ASSERT_TRUE(press("stars4"));
    ASSERT_TRUE(press("submitButton"));
    EXPECT_FALSE(find("reviewDialog")->activeInHierarchy());
    EXPECT_TRUE(log.contains("Opening " + settings.links.store));
    EXPECT_EQ(errorCount(), 0) << ::testing::PrintToString(log.texts(engine::LogLevel::Error));
}

}  // namespace
