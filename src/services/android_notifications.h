#pragma once

#include <string>

#include "engine/game_object.h"

// The game's side of the phone's notification service: permissions, the two
// channels, and repeating notifications with the game's icons.
class AndroidNotifications : public engine::Component {
    COACHLINE_COMPONENT(AndroidNotifications)
  public:
    static constexpr const char* kDefaultChannel = "default_channel";
    static constexpr const char* kDailyRewardChannel = "daily_reward_channel";
    static constexpr const char* kVibratePermission = "android.permission.VIBRATE";
    static constexpr const char* kSmallIcon = "icon";
    static constexpr const char* kLargeIcon = "logo";

    static inline engine::Ref<AndroidNotifications> instance;

    void RequestAuthorization();
    void RegisterNotificationChannels();
    // Schedules one notification, first shown fireTimeInHours from now on the
    // local clock and then every repeatIntervalInHours; returns its id.
    int SendNotification(const std::string& title, const std::string& text, int fireTimeInHours,
                         int repeatIntervalInHours, const std::string& channelId);
    int SendDailyRewardNotification(const std::string& title, const std::string& text, int fireTimeInHours,
                                    int repeatIntervalInHours);
    int SendDefaultNotification(const std::string& title, const std::string& text, int fireTimeInHours,
                                int repeatIntervalInHours);

    static void describe(engine::Layout<AndroidNotifications>& l);

  protected:
    void awake() override;
};
