/*
 * Plays successive launches of the game against one temporary folder and checks what the
 * notification controller leaves in the phone's schedule and in the saved store. A launch rebuilds
 * the engine and the device services on the same files, while leaving and coming back are raised
 * as focus and pause events. The wall clock is fixed and moved by hand, so hours pass without
 * waiting. Ids saved in the store tie it to the schedule: they tell the controller which pending
 * entry to cancel or replace.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/saved_store.h"
#include "engine/scene_manager.h"
#include "engine/wall_clock.h"
#include "platform/device_services.h"
#include "services/notification_controller.h"
#include "services/service_components.h"
#include "shell/saved_keys.h"
#include "support/temp_folder.h"

using namespace std::chrono_literals;
using platform::Notification;

namespace {

// The expected fire times are offsets from this moment: a reminder five hours ahead is due at
// 14:00, a daily reward three hours ahead at 12:00.
const engine::WallClock::TimePoint kMonday = *engine::WallClock::parseLocal("2026-03-02 09:00:00");

// Launches of the game on one phone: each is a fresh engine on the same
// saved store and the same notification schedule, with the start-up's two
// notification objects.
class NotificationLaunchTest : public ::testing::Test {
  protected:
    NotificationLaunchTest() {
        engine::Log::setTerminalEnabled(false);
        services::registerServiceComponents();
    }
    ~NotificationLaunchTest() override { quitNow(); }

    // Ends the previous launch first, so that the old engine and services have let go of the files
    // before new ones open them. The clock is fixed before the scene loads, because the reminder
    // scheduled at start-up takes its fire time from it. With the default argument a second launch
    // happens at the same moment as the first.
    void launch(engine::WallClock::TimePoint at = kMonday) {
        quitNow();
        engine::EngineOptions options;
        options.storeFile = data.path() / "progress.db";
        engine_ = std::make_unique<engine::Engine>(options);
        engine_->wallClock().setFixed(at);
        settingsInstallation_ = platform::Settings::install(settings);
        devices_ = std::make_unique<platform::DeviceServices>(settings, data.path(), data.path());
        installation_ = platform::DeviceServices::install(*devices_);
        engine_->scenes().loadFromText("Startup", R"({"objects": [
            {"name": "androidNotifications", "components": [{"type": "AndroidNotifications"}]},
            {"name": "NotificationController", "components": [{"type": "NotificationController",
              "androidNotifications": "androidNotifications"}]}]})");
        engine_->step(1.0 / 60);
    }
    // Takes things down in the reverse order of launch(): the installation before the services it
    // refers to, and the engine last. Before the first launch the pointers are empty and this does
    // nothing.
    void quitNow() {
        installation_ = {};
        devices_.reset();
        engine_.reset();
    }
    engine::Engine& engine() { return *engine_; }
    platform::NotificationService& service() { return devices_->notifications(); }
    NotificationController& controller() { return *NotificationController::instance; }
    // Leaving raises both events, as the phone does; so does coming back.
    void leave() {
        engine().setFocused(false);
        engine().setPaused(true);
    }
    void comeBack() {
        engine().setPaused(false);
        engine().setFocused(true);
    }
    void advanceClock(std::chrono::seconds by) { engine().wallClock().advance(by); }
    // An absent key reads as -1, which can't be mistaken for the flag value 1 or for an id the
    // service gives out.
    int savedInt(std::string_view key) { return engine().store().getInt(key, -1); }
    bool saved(std::string_view key) { return engine().store().hasKey(key); }

    testing_support::TempFolder data;
    platform::Settings settings;
    engine::LogCapture log;

  private:
    std::unique_ptr<engine::Engine> engine_;
    platform::Settings::Installation settingsInstallation_;
    std::unique_ptr<platform::DeviceServices> devices_;
    platform::DeviceServices::Installation installation_;
};

TEST_F(NotificationLaunchTest, TheFirstLaunchClearsEverythingAndSchedulesAReminderFiveHoursAhead) {
    {
        // What an earlier install left with the phone's service.
        platform::NotificationService earlier(platform::scheduleFileIn(data.path()), {});
        earlier.schedule({"old", "old", kMonday + 1h, 1h, "icon", "logo", "default_channel"});
    }
    launch();
    EXPECT_EQ(service().cancelAllCalls(), 1);
    EXPECT_EQ(savedInt("HasLaunchedBefore"), 1);
    ASSERT_EQ(service().scheduled().size(), 1u);
    const auto& reminder = service().scheduled()[0];
    const Notification& n = reminder.notification;
    EXPECT_EQ(n.title, "⚡ Game Reminder Player!") << "no saved AvtarName";
    // The message is picked from the list at run time, so the test can ask for membership but not
    // for one particular text.
    EXPECT_NE(std::find(controller().randomMessages.begin(), controller().randomMessages.end(), n.text),
              controller().randomMessages.end());
    EXPECT_EQ(controller().randomMessages,
              (std::vector<std::string>{
                  "🚦 Busy city streets ahead — watch out for traffic and pedestrians!",
                  "🚌 Passengers waiting at the next stop — don’t keep them waiting!",
                  "🚧 Roadwork ahead — plan your lane changes wisely!",
                  "💨 Smooth driving earns you more points — show your city skills!",
                  "🕒 Rush hour incoming — keep your cool and drive smart!",
                  "🌄 Rough terrain ahead — keep your grip strong!",
                  "💦 Muddy roads — don’t get your bus stuck!",
                  "⚡ Steep hills coming — maintain momentum to climb safely!",
                  "🏕️ Remote route — no service stations nearby, drive carefully!",
                  "🌧️ Heavy rain ahead — visibility low, slow and steady wins!",
                  "🎯 Precision time — park perfectly to prove your skills!",
                  "🅿️ Tight spot ahead — control your steering carefully!",
                  "⏱️ Timer running — park before time runs out!",
                  "🚫 One mistake and it’s over — accuracy is everything!",
                  "🏁 Perfect parking earns bonus rewards — aim for 100%!",
              }))
        << "the reminder texts a fresh install draws from";
    EXPECT_EQ(n.fireTime, kMonday + 5h);
    EXPECT_EQ(n.repeatInterval, 5h);
    EXPECT_EQ(n.channelId, "default_channel");
    EXPECT_EQ(n.smallIcon, "icon");
    EXPECT_EQ(n.largeIcon, "logo");
    // The saved id has to match the service's own, since a later cancel finds the entry through
    // it.
    EXPECT_EQ(savedInt("LastReminderID"), reminder.id);
    EXPECT_EQ(reminder.id, 2) << "ids are the service's and never reused";
    EXPECT_TRUE(log.contains("Scheduled Reminder ID: 2, Fire in 5 hours"));

    const auto& channels = service().channels();
    ASSERT_EQ(channels.size(), 2u);
    EXPECT_EQ(channels[0],
              (platform::NotificationChannel{
                  "default_channel", "Default Channel", "General reminders", 3, true, {500, 500, 500, 500}}));
    EXPECT_EQ(channels[1], (platform::NotificationChannel{"daily_reward_channel",
                                                          "Daily Reward Channel",
                                                          "Daily rewards notifications",
                                                          4,
                                                          true,
                                                          {1000, 1000, 1000, 1000}}));
    EXPECT_TRUE(service().hasPermission("android.permission.POST_NOTIFICATIONS"));
    EXPECT_TRUE(service().hasPermission("android.permission.VIBRATE"));
}

TEST_F(NotificationLaunchTest, ASecondLaunchKeepsTheScheduleAndAsksAgainOnlyForRefusedPermissions) {
    launch();
    const int firstReminder = savedInt(keys::kLastReminderId);
    launch();
    // The counters start again with the service object that launch() makes, so they speak of this
    // launch alone: 0 here, although the first launch did cancel everything.
    EXPECT_EQ(service().cancelAllCalls(), 0);
    EXPECT_EQ(service().channelRegistrations(), 2) << "both channels are registered at every start";
    EXPECT_EQ(service().permissionRequests("android.permission.POST_NOTIFICATIONS"), 0)
        << "granted last time";
    ASSERT_EQ(service().scheduled().size(), 1u);
    EXPECT_EQ(service().scheduled()[0].id, firstReminder);

    settings.notifications.grantOnRequest = false;
    // Without the schedule file the phone no longer remembers the earlier grants, so the
    // permissions have to be asked for again. The first of the two launches is refused, and the
    // second, with counters of its own, shows that a refusal leads to one new request per
    // permission.
    std::filesystem::remove(platform::scheduleFileIn(data.path()));
    launch();
    launch();
    EXPECT_EQ(service().permissionRequests("android.permission.POST_NOTIFICATIONS"), 1);
    EXPECT_EQ(service().permissionRequests("android.permission.VIBRATE"), 1);
    EXPECT_FALSE(service().hasPermission("android.permission.POST_NOTIFICATIONS"));
}

TEST_F(NotificationLaunchTest, AwayForLessThanFiveHoursNoReminderIsEverShown) {
    launch();
    comeBack();  // the game is on screen: nothing is pending
    EXPECT_TRUE(service().scheduled().empty());
    EXPECT_FALSE(saved(keys::kLastReminderId));
    for (int visit = 0; visit < 3; ++visit) {
        leave();
        ASSERT_EQ(service().scheduled().size(), 1u) << "the second event replaces the first one's reminder";
        // The five hours count from the moment of leaving, not from the launch. On the second
        // visit the clock stands at 13:59, so the reminder is due at 18:59.
        EXPECT_EQ(service().scheduled()[0].notification.fireTime, engine().wallClock().now() + 5h);
        // One minute short of the fire time, so coming back still cancels the reminder before it
        // shows.
        advanceClock(4h + 59min);
        comeBack();
        EXPECT_TRUE(service().scheduled().empty());
    }
    // A whole day with an empty schedule: a reminder that had survived one of the cancels would
    // show up here.
    advanceClock(24h);
    EXPECT_TRUE(service().shown().empty());
}

TEST_F(NotificationLaunchTest, AwayLongerTheReminderShowsEveryFiveHoursUntilTheGameReturns) {
    launch();
    comeBack();
    leave();
    // Copied before the clock moves, because coming back empties the schedule and the entry could
    // no longer be read.
    const std::string title = service().scheduled()[0].notification.title;
    // Eleven hours from 9:00 reach 20:00, which takes in the showings at 14:00 and 19:00 but not
    // the next one at midnight.
    advanceClock(11h);
    comeBack();
    ASSERT_EQ(service().shown().size(), 2u);
    EXPECT_EQ(service().shown()[0].shownAt, kMonday + 5h);
    EXPECT_EQ(service().shown()[1].shownAt, kMonday + 10h);
    EXPECT_EQ(service().shown()[0].title, title);
    EXPECT_TRUE(service().scheduled().empty());
}

TEST_F(NotificationLaunchTest, ComingBackCancelsThePendingDailyRewardAndAStaleIdIsForgotten) {
    launch();
    controller().ScheduleDailyRewardNotification();
    const int dailyId = savedInt("LastDailyRewardID");
    // Looked up by its id, because the reminder from the launch is still pending in the same
    // schedule.
    auto daily = std::find_if(service().scheduled().begin(), service().scheduled().end(),
                              [&](const auto& e) { return e.id == dailyId; });
    ASSERT_NE(daily, service().scheduled().end());
    EXPECT_EQ(daily->notification.title, "🎡 Daily Reward is Waiting!");
    EXPECT_EQ(daily->notification.text, "Try your luck now — free Coins available today!");
    EXPECT_EQ(daily->notification.channelId, "daily_reward_channel");
    EXPECT_EQ(daily->notification.fireTime, kMonday + 3h);
    EXPECT_EQ(daily->notification.repeatInterval, 3h);
    controller().ScheduleDailyRewardNotification();
    // Two entries and not three: the launch's reminder stays, and the second reward takes the
    // place of the first.
    EXPECT_EQ(service().scheduled().size(), 2u) << "the second replaces the first: one reminder, one reward";

    comeBack();
    EXPECT_TRUE(service().scheduled().empty());
    EXPECT_FALSE(saved(keys::kLastDailyRewardId));
    EXPECT_FALSE(saved(keys::kLastReminderId));

    // The schedule is empty by now, so 999 matches no entry and the cancel has nothing to remove
    // but the key itself.
    engine().store().setInt(keys::kLastReminderId, 999);
    controller().CancelScheduledReminder();
    EXPECT_FALSE(saved(keys::kLastReminderId)) << "an id the service no longer knows is dropped";
}

TEST_F(NotificationLaunchTest, TheTitleNamesThePlayerAndQuittingLeavesAReminder) {
    launch();
    // Saved after launch() has already scheduled a reminder addressed to "Player". Finding Ada in
    // the single entry therefore shows that quitting replaced that reminder with a newly built
    // one.
    engine().store().setString("AvtarName", "Ada");
    // Quits through the engine and not through quitNow(), which would destroy the services before
    // the schedule could be read.
    engine().quit();
    ASSERT_EQ(service().scheduled().size(), 1u);
    EXPECT_EQ(service().scheduled()[0].notification.title, "⚡ Game Reminder Ada!");
    EXPECT_EQ(savedInt(keys::kLastReminderId), service().scheduled()[0].id);
}

TEST_F(NotificationLaunchTest, WithoutItsNotificationsObjectTheControllerSaysSoAndSchedulesNothing) {
    // The layout in launch() links the notifications object, so this test builds its own engine
    // and a scene where that field is left out.
    engine::EngineOptions options;
    engine::Engine bare(options);
    platform::DeviceServices devices(settings, {}, data.path());
    auto installed = platform::DeviceServices::install(devices);
    bare.scenes().loadFromText("Startup", R"({"objects": [
        {"name": "NotificationController", "components": [{"type": "NotificationController"}]}]})");
    bare.step(1.0 / 60);
    bare.setFocused(false);
    EXPECT_TRUE(devices.notifications().scheduled().empty());
    // The count covers the whole sequence, the start-up frame and the loss of focus together.
    EXPECT_EQ(log.count("NotificationController.androidNotifications is not set; notifications are neither "
                        "scheduled nor set up"),
              2);
    // With the flag unwritten, a later launch that does have the object still counts as the first
    // one and gets the first launch's clean-up.
    EXPECT_FALSE(bare.store().hasKey(keys::kHasLaunchedBefore));
}

}  // namespace
