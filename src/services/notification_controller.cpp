/*
 * Keeps a random reminder pending while the game is away and withdraws it on return. Losing focus,
 * pausing and quitting all schedule the reminder; regaining focus or resuming cancels both it and
 * the daily reward notification. The id of each scheduled notification is stored in Prefs under
 * its own key, so a later run can still cancel it. Scheduling cancels the stored one first, which
 * is why several leave events in a row still end with one reminder.
 */
#include "services/notification_controller.h"
#include "engine/run_context.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/scene_manager.h"
#include "platform/device_services.h"
#include "shell/saved_keys.h"

using engine::Prefs;

// The pool a reminder draws its body from. The draw uses the list's current size, so messages can
// be added or removed here without touching other code.
NotificationController::NotificationController()
    : randomMessages{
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
      } {}

// The first controller to wake takes the shared slot and later ones leave it alone, yet each of
// them still marks its own object persistent.
void NotificationController::awake() {
    if (!instance) instance = *this;
    engine::Engine::current().scenes().markPersistent(object());
}

// Guards the calls made through androidNotifications and logs an error each time the reference is
// unset. Cancelling does not need it, as that goes straight to the platform service.
bool NotificationController::hasNotifications() const {
    if (androidNotifications) return true;
    engine::Log::error(
        "NotificationController.androidNotifications is not set; notifications are neither scheduled nor "
        "set up");
    return false;
}

// Asks for permission and sets up channels on each start, then does the first-launch work once.
// When the reference is unset it returns before the flag is written, so the first-launch work
// stays due for a later run.
void NotificationController::start() {
    if (!hasNotifications()) return;
    androidNotifications->RequestAuthorization();
    androidNotifications->RegisterNotificationChannels();
    if (Prefs::hasKey(keys::kHasLaunchedBefore)) return;
    Prefs::setInt(keys::kHasLaunchedBefore, keys::kFlagSet);
    Prefs::save();
    // Has to come before the scheduling below, or it would drop the new reminder as well.
    platform::DeviceServices::current().notifications().cancelAll();
    ScheduleRandomReminder();
}

// Replaces the pending reminder. There is room for one id, so storing a new one without cancelling
// the old would leave the old notification with nothing to cancel it by. With an empty message
// list the old reminder is still withdrawn and none takes its place.
void NotificationController::ScheduleRandomReminder() {
    if (!hasNotifications()) return;
    CancelScheduledReminder();
    if (randomMessages.empty()) return;
    // The index is used unchecked below, so this relies on the upper bound being exclusive: 15
    // messages give 0 to 14.
    const int index = engine::Engine::current().randomRange(0, static_cast<int>(randomMessages.size()));
    const std::string title =
        "⚡ Game Reminder " + Prefs::getString(keys::kAvtarName, keys::kAvtarNameDefault) + "!";
    // The hours are passed twice, once for the first firing and once for the repeat.
    const int id = androidNotifications->SendDefaultNotification(
        title, randomMessages[static_cast<size_t>(index)], kReminderHours, kReminderHours);
    engine::Log::info("Scheduled Reminder ID: " + std::to_string(id) + ", Fire in " +
                      std::to_string(kReminderHours) + " hours");
    // Saved at once because this mostly runs as the game leaves the screen, when the process may
    // soon be gone.
    Prefs::setInt(keys::kLastReminderId, id);
    Prefs::save();
}

// Does nothing without a stored id. Deleting the key afterwards makes a repeated call harmless.
void NotificationController::CancelScheduledReminder() {
    if (!Prefs::hasKey(keys::kLastReminderId)) return;
    platform::DeviceServices::current().notifications().cancelScheduled(Prefs::getInt(keys::kLastReminderId));
    Prefs::deleteKey(keys::kLastReminderId);
}

// Runs on request only; no leave event calls it. It has its own id key, so it and the random
// reminder never replace each other.
void NotificationController::ScheduleDailyRewardNotification() {
    if (!hasNotifications()) return;
    CancelDailyRewardNotification();
    const int id = androidNotifications->SendDailyRewardNotification(
        "🎡 Daily Reward is Waiting!", "Try your luck now — free Coins available today!", kDailyRewardHours,
        kDailyRewardHours);
    Prefs::setInt(keys::kLastDailyRewardId, id);
    Prefs::save();
}

void NotificationController::CancelDailyRewardNotification() {
    if (!Prefs::hasKey(keys::kLastDailyRewardId)) return;
    platform::DeviceServices::current().notifications().cancelScheduled(
        Prefs::getInt(keys::kLastDailyRewardId));
    Prefs::deleteKey(keys::kLastDailyRewardId);
}

void NotificationController::returned() {
    CancelScheduledReminder();
    CancelDailyRewardNotification();
}

// One departure can bring both a focus loss and a pause. The second call then cancels the first
// call's reminder and schedules a fresh one, with a newly drawn message.
void NotificationController::applicationFocus(bool focused) {
    if (focused)
        returned();
    else
        ScheduleRandomReminder();
}

void NotificationController::applicationPause(bool paused) {
    if (paused)
        ScheduleRandomReminder();
    else
        returned();
}

void NotificationController::applicationQuit() {
    ScheduleRandomReminder();
}

void NotificationController::describe(engine::Layout<NotificationController>& l) {
    l.field(COACHLINE_FIELD(NotificationController, androidNotifications));
    l.op("ScheduleRandomReminder", &NotificationController::ScheduleRandomReminder);
    l.op("CancelScheduledReminder", &NotificationController::CancelScheduledReminder);
    l.op("ScheduleDailyRewardNotification", &NotificationController::ScheduleDailyRewardNotification);
    l.op("CancelDailyRewardNotification", &NotificationController::CancelDailyRewardNotification);
}

// Each run starts from these values (engine::RunContext).
COACHLINE_RUN_VALUE(NotificationController::instance);
