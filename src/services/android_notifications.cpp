/*
 * Wraps the device's notification service: it asks for permissions, registers two channels and
 * schedules repeating reminders. The daily reward and default send methods only pick a channel and
 * hand over to SendNotification. Android 8 and later does not show a notification whose channel is
 * unregistered, so RegisterNotificationChannels has to run before the first reminder is due.
 */
#include "services/android_notifications.h"
#include "engine/run_context.h"

#include <chrono>

#include "engine/engine.h"
#include "engine/scene_manager.h"
#include "platform/device_services.h"

namespace {
// Looked up on every use rather than stored, so calls go to the device services that are current
// at that moment.
platform::NotificationService& service() {
    return platform::DeviceServices::current().notifications();
}
}  // namespace

void AndroidNotifications::awake() {
    if (!instance) instance = *this;
    engine::Engine::current().scenes().markPersistent(object());
}

void AndroidNotifications::RequestAuthorization() {
    auto& notifications = service();
    // Each permission is checked first, so one already granted is not asked for again.
    if (!notifications.hasPermission(platform::kPostNotificationsPermission))
        notifications.requestPermission(platform::kPostNotificationsPermission);
    if (!notifications.hasPermission(kVibratePermission)) notifications.requestPermission(kVibratePermission);
}

void AndroidNotifications::RegisterNotificationChannels() {
    auto& notifications = service();
    notifications.registerChannel(
        {kDefaultChannel, "Default Channel", "General reminders", 3, true, {500, 500, 500, 500}});
    notifications.registerChannel({kDailyRewardChannel,
                                   "Daily Reward Channel",
                                   "Daily rewards notifications",
                                   4,
                                   true,
                                   {1000, 1000, 1000, 1000}});
}

int AndroidNotifications::SendNotification(const std::string& title, const std::string& text,
                                           int fireTimeInHours, int repeatIntervalInHours,
                                           const std::string& channelId) {
    using std::chrono::hours;
    platform::Notification n;
    n.title = title;
    n.text = text;
    // Counted from the moment of the call: 5 at 10:00 means 15:00, and 0 means now.
    n.fireTime = engine::Engine::current().wallClock().now() + hours(fireTimeInHours);
    // Independent of the first delay: a fire time of 5 with an interval of 24 asks for the first
    // reminder after 5 hours and repeats 24 hours apart.
    n.repeatInterval = hours(repeatIntervalInHours);
    n.smallIcon = kSmallIcon;
    n.largeIcon = kLargeIcon;
    n.channelId = channelId;
    return service().schedule(n);
}

int AndroidNotifications::SendDailyRewardNotification(const std::string& title, const std::string& text,
                                                      int fireTimeInHours, int repeatIntervalInHours) {
    return SendNotification(title, text, fireTimeInHours, repeatIntervalInHours, kDailyRewardChannel);
}

int AndroidNotifications::SendDefaultNotification(const std::string& title, const std::string& text,
                                                  int fireTimeInHours, int repeatIntervalInHours) {
    return SendNotification(title, text, fireTimeInHours, repeatIntervalInHours, kDefaultChannel);
}

// Only the two set-up steps are registered by name; the send methods take arguments and are called
// from code.
void AndroidNotifications::describe(engine::Layout<AndroidNotifications>& l) {
    l.op("RequestAuthorization", &AndroidNotifications::RequestAuthorization);
    l.op("RegisterNotificationChannels", &AndroidNotifications::RegisterNotificationChannels);
}

// Each run starts from these values (engine::RunContext).
COACHLINE_RUN_VALUE(AndroidNotifications::instance);
