#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

using TimePoint = std::chrono::system_clock::time_point;

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;
    bool enableVibration = false;
    std::vector<long long> vibrationPattern;  // milliseconds
    friend bool operator==(const NotificationChannel&, const NotificationChannel&) = default;
};

// A notification as the game hands it over.
struct Notification {
    std::string title;
    std::string text;
    TimePoint fireTime;
    std::chrono::seconds repeatInterval{0};  // 0: shown once
    std::string smallIcon;
    std::string largeIcon;
    std::string channelId;
};

struct ScheduledNotification {
    int id = 0;
    Notification notification;  // fireTime: when it shows next
};

struct ShownNotification {
    int id = 0;
    std::string title;
    std::string channelId;
    TimePoint shownAt;
};

// What the phone's notification service keeps for the game between runs.
struct NotificationSchedule {
    static constexpr size_t kShownKept = 100;  // the most recent deliveries

    int nextId = 1;
    std::vector<std::string> grantedPermissions;
    std::vector<NotificationChannel> channels;
    std::vector<ScheduledNotification> scheduled;
    std::vector<ShownNotification> shown;

    std::string toJson() const;
    // One line per scheduled notification, in the order of their ids:
    // id, channel, next local time it shows, how it repeats, title and text, split by tabs.
    std::string listing() const;
};

struct ScheduleFile {
    enum class State { Missing, Read, Damaged };
    State state = State::Missing;
    std::string problem;  // why a damaged file was not read
    NotificationSchedule schedule;
};

// The schedule's file in the data folder.
std::filesystem::path scheduleFileIn(const std::filesystem::path& dataFolder);
ScheduleFile readScheduleFile(const std::filesystem::path& file);
// The same for a file's text already read (an empty state is never Missing).
ScheduleFile readScheduleText(const std::string& text);

}  // namespace platform
