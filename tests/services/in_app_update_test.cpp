/*
 * Checks when the store is asked about an update and when its answer starts an update flow. A
 * component is added, the scripted answer arrives some frames later, and the store's counters, the
 * error log and the transcript show what followed. A flow needs an answer without error, an
 * available update and permission for the immediate kind. The second test shows that one instance
 * carries the check across scene loads, so the store is asked once.
 */
#include <gtest/gtest.h>

#include "platform/device_services.h"
#include "services/in_app_update.h"
#include "support/device_services_fixture.h"

using platform::UpdateAvailability;
using platform::UpdateErrorCode;

namespace {

class InAppUpdateTest : public testing_support::DeviceServicesFixture {
  protected:
    // Call it before the component is added, since the update manager is already created or left
    // out by the time add() returns.
    void onAndroid() { engine.device().overridePlatform(engine::Platform::Android); }
    int infoRequests() { return devices().storeUpdate().infoRequests(); }
    int flowsStarted() { return devices().storeUpdate().flowsStarted(); }
};

TEST_F(InAppUpdateTest, TheStoreIsAskedOnlyOnAndroidWithAskToUpdateOnAndItsAnswerDecidesTheFlow) {
    struct Case {
        const char* what;
        bool android;
        bool askToUpdate;
        UpdateErrorCode error;
        UpdateAvailability availability;
        bool immediateAllowed;
        int requests;
        int flows;
        std::vector<std::string> errors;
    };
    // The first two rows stop before any request, one because of the platform and one because of
    // the switch. The rest ask once, and only "update allowed" meets every condition for a flow.
    // An unknown error logs two lines, while the other error logs just the second of them.
    const Case cases[] = {
        {"desktop",
         false,
         true,
         UpdateErrorCode::NoError,
         UpdateAvailability::UpdateAvailable,
         true,
         0,
         0,
         {}},
        {"ask off",
         true,
         false,
         UpdateErrorCode::NoError,
         UpdateAvailability::UpdateAvailable,
         true,
         0,
         0,
         {}},
        {"update allowed",
         true,
         true,
         UpdateErrorCode::NoError,
         UpdateAvailability::UpdateAvailable,
         true,
         1,
         1,
         {}},
        {"immediate not allowed",
         true,
         true,
         UpdateErrorCode::NoError,
         UpdateAvailability::UpdateAvailable,
         false,
         1,
         0,
         {}},
        {"no update",
         true,
         true,
         UpdateErrorCode::NoError,
         UpdateAvailability::UpdateNotAvailable,
         true,
         1,
         0,
         {}},
        {"update in progress",
         true,
         true,
         UpdateErrorCode::NoError,
         UpdateAvailability::UpdateInProgress,
         true,
         1,
         0,
         {}},
        {"unknown error",
         true,
         true,
         UpdateErrorCode::ErrorUnknown,
         UpdateAvailability::UpdateAvailable,
         true,
         1,
         0,
         {"there is some errors", "there is no update for now"}},
        {"other error",
         true,
         true,
         UpdateErrorCode::ErrorApiNotAvailable,
         UpdateAvailability::UpdateAvailable,
         true,
         1,
         0,
         {"there is no update for now"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings.storeUpdate = {c.error, c.availability, c.immediateAllowed,
                                platform::UpdateFlowResult::Canceled, 3};
        // Gives each row fresh counters. Every row expects a count of 0 or 1, so totals carried
        // over from an earlier row would fail.
        start();
        engine.device().overridePlatform(c.android ? engine::Platform::Android : engine::Platform::Desktop);
        log.clear();
        engine.transcript().clear();
        auto& object = make("InAppUpdate");
        auto& update = object.add<InAppUpdate>();
        // Set after the component is added but before the first frame, which is early enough
        // because the request is made once frames run.
        update.AskToUpdate = c.askToUpdate;
        // Depends on the platform alone: the "ask off" row has a manager too, although it sends no
        // request.
        EXPECT_EQ(update.appUpdateManager.has_value(), c.android);
        stepFrames(2);
        // Either outcome counts as an answer, so the error rows are covered by the same check as
        // the others.
        auto answered = [&] {
            return engine.transcript().contains("update information: ") ||
                   engine.transcript().contains("update information failed");
        };
        // Two frames are too few for the answer, and ten more are enough. A shorter wait below
        // would read the counters too early.
        EXPECT_FALSE(answered()) << "the answer takes frames; nothing settles inside the request";
        stepFrames(10);
        EXPECT_EQ(infoRequests(), c.requests);
        EXPECT_EQ(answered(), c.requests > 0);
        EXPECT_EQ(flowsStarted(), c.flows);
        EXPECT_EQ(log.texts(engine::LogLevel::Error), c.errors);
        // The scripted flow ends as cancelled, so this text appears only in the row that started
        // one, and it adds no error to the list above.
        EXPECT_EQ(engine.transcript().contains("store-update update flow Canceled"), c.flows > 0);
        // Only the first instance is kept, so one left over here would cause the next row's
        // component to be destroyed. The extra frame lets the removal take effect.
        object.destroy();
        stepFrames(1);
    }
}

TEST_F(InAppUpdateTest, TheFirstInstanceKeepsTheCheckAndLaterOnesAreDestroyed) {
    onAndroid();
    settings.storeUpdate.availability = UpdateAvailability::UpdateAvailable;
    start();
    // The second component sits under a parent, so it is destroyed for being a later instance and
    // not for where it stands in the scene.
    loadLayout(R"({"objects": [{"name": "InAppUpdate", "components": [{"type": "InAppUpdate"}]},
                              {"name": "Services", "children": [
                                {"name": "SecondUpdate", "components": [{"type": "InAppUpdate"}]}]}]})");
    stepFrames(12);
    EXPECT_EQ(infoRequests(), 1);
    EXPECT_EQ(flowsStarted(), 1);
    EXPECT_FALSE(find("SecondUpdate"));
    auto first = find("InAppUpdate");
    ASSERT_TRUE(first);
    EXPECT_EQ(InAppUpdate::Instance.get(), first->get<InAppUpdate>().get());
    EXPECT_EQ(first->scene(), &engine.scenes().persistent()) << "a top-level object outlives scene loads";

    // Brings in another component under the same name while the first is still alive in the
    // persistent scene. The request count stays at 1, so the newcomer does not ask again.
    loadLayout(R"({"objects": [{"name": "InAppUpdate", "components": [{"type": "InAppUpdate"}]}]})", "Next");
    stepFrames(12);
    EXPECT_EQ(infoRequests(), 1) << "one check per launch";
    EXPECT_EQ(errorCount(), 0);
}

}  // namespace
