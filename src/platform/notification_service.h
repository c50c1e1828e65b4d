#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device_service_settings.h"
#include "platform/notification_schedule.h"

namespace platform {

// The runtime permission without which the phone shows no notification.
inline constexpr std::string_view kPostNotificationsPermission = "android.permission.POST_NOTIFICATIONS";

// The phone's notification service: runtime permissions, channels, and the
// schedule of repeating notifications. The schedule lives in a file of the
// data folder (written after every change, read at start, listed by
// `coachline notifications`); with no file it is kept in memory only.
//
// A notification shows once its time has come, whether the game runs or
// not; the service works that out from the wall clock whenever it is asked,
// so a reminder due while the game was away reads as shown on its return.
class NotificationService {
  public:
    using Clock = std::function<TimePoint()>;

    // The clock defaults to the running game's wall clock.
    NotificationService(std::filesystem::path file, NotificationSettings settings, Clock clock = {});

    bool hasPermission(std::string_view permission) const;
    // The player answers at once, as notifications.grantOnRequest says.
    void requestPermission(std::string_view permission);
    int permissionRequests(std::string_view permission) const;

    // Registers a channel, or replaces the one with its id.
    void registerChannel(const NotificationChannel& channel);
    const std::vector<NotificationChannel>& channels() const { return schedule_.channels; }
    int channelRegistrations() const { return channelRegistrations_; }

    // Returns the id the service assigns; ids are never reused.
    int schedule(const Notification& notification);
    // An id the service does not know is ignored.
    void cancelScheduled(int id);
    // Every notification of the game, scheduled and shown.
    void cancelAll();
    int cancelAllCalls() const { return cancelAllCalls_; }

    const std::vector<ScheduledNotification>& scheduled();
    const std::vector<ShownNotification>& shown();
    const std::filesystem::path& file() const { return file_; }

  private:
    void deliverDue();
    void show(const ScheduledNotification& entry, TimePoint at);
    void save();

    std::filesystem::path file_;
    NotificationSettings settings_;
    Clock clock_;
    NotificationSchedule schedule_;
    std::map<std::string, int, std::less<>> permissionRequests_;
    int channelRegistrations_ = 0;
    int cancelAllCalls_ = 0;
    bool saveFailing_ = false;
};

}  // namespace platform
