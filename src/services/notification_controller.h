#pragma once

#include <string>
#include <vector>

#include "engine/game_object.h"
#include "services/android_notifications.h"

// Brings players back: a random themed reminder five hours after the game
// leaves the screen and every five hours after that, cancelled as soon as the
// game is back; and, on request, a daily-reward notification.
class NotificationController : public engine::Component {
    COACHLINE_COMPONENT(NotificationController)
  public:
    static constexpr int kReminderHours = 5;
    static constexpr int kDailyRewardHours = 3;

    static inline engine::Ref<NotificationController> instance;

    engine::Ref<AndroidNotifications> androidNotifications;
    std::vector<std::string> randomMessages;

    NotificationController();

    void ScheduleRandomReminder();
    void CancelScheduledReminder();
    void ScheduleDailyRewardNotification();
    void CancelDailyRewardNotification();

    static void describe(engine::Layout<NotificationController>& l);

  protected:
    void awake() override;
    void start() override;
    void applicationFocus(bool focused) override;
    void applicationPause(bool paused) override;
    void applicationQuit() override;

  private:
    bool hasNotifications() const;
    void returned();
};
