/*
 * Drives the notification service against a schedule file in a temporary folder and a clock that
 * moves only when a test assigns `now`. A test schedules reminders at offsets from one fixed
 * start, moves the clock and then asks what was shown and what is still scheduled, so nothing here
 * waits for real time. A restart is played by destroying the service and opening another on the
 * same file. The last two tests turn to the file itself, with text that cannot be used and a path
 * that cannot be written, and check the one error line each case leaves.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/log.h"
#include "engine/wall_clock.h"
#include "platform/notification_service.h"
#include "support/temp_folder.h"

using namespace std::chrono_literals;
using platform::Notification;
using platform::NotificationService;

namespace {

// Expected times count from this local time: a reminder in 3 hours is listed as 12:00:00.
const platform::TimePoint kStart = *engine::WallClock::parseLocal("2026-03-02 09:00:00");

// The log is captured and kept off the terminal. `file` and `now` are read when a service is
// opened or asks for the time, so tests steer it by assigning them.
class NotificationServiceTest : public ::testing::Test {
  protected:
    NotificationServiceTest() { engine::Log::setTerminalEnabled(false); }
    std::unique_ptr<NotificationService> open(bool grant = true) {
        // `grant` decides how a later permission request is answered; it grants nothing by itself.
        // The clock reads the fixture's `now` on each call, so a service that is already open sees
        // the time a test sets afterwards.
        return std::make_unique<NotificationService>(file, platform::NotificationSettings{grant},
                                                     [this] { return now; });
    }
    // `in` counts from kStart and not from the current `now`. An `every` of 0h makes a one-off.
    static Notification reminder(std::chrono::hours in, std::chrono::hours every,
                                 std::string title = "Come back") {
        return {title, "The bus is waiting", kStart + in, every, "icon", "logo", "default_channel"};
    }

    testing_support::TempFolder folder;
    // Uses `folder`, so it has to be declared after it.
    std::filesystem::path file = folder.path() / "notifications.json";
    platform::TimePoint now = kStart;
    engine::LogCapture log;
};

TEST_F(NotificationServiceTest, TheScheduleSurvivesARestartAndIdsAreNeverReused) {
    auto service = open();
    service->requestPermission(platform::kPostNotificationsPermission);
    service->registerChannel(
        {"default_channel", "Default Channel", "General reminders", 3, true, {500, 500}});
    int first = service->schedule(reminder(5h, 5h));
    int second = service->schedule(reminder(3h, 0h, "Once"));
    service->cancelScheduled(first);
    service->cancelScheduled(12345);  // unknown: nothing happens
    // The old service is gone before the new one opens. With a plain assignment the new one would
    // be built while the old one still existed, which is no restart.
    service.reset();

    service = open();
    EXPECT_TRUE(service->hasPermission(platform::kPostNotificationsPermission));
    ASSERT_EQ(service->channels().size(), 1u);
    EXPECT_EQ(service->channels()[0].vibrationPattern, (std::vector<long long>{500, 500}));
    ASSERT_EQ(service->scheduled().size(), 1u);
    EXPECT_EQ(service->scheduled()[0].id, second);
    // The counter is stored with the schedule, so the id follows the last one handed out even
    // after a restart and a cancellation.
    EXPECT_EQ(service->schedule(reminder(1h, 1h)), second + 1);
    // Read from the file and not from the service, so it shows what the next start would find. The
    // entries stand in the order of their ids and not of their times: 12:00 comes before 10:00.
    EXPECT_EQ(platform::readScheduleFile(file).schedule.listing(),
              std::to_string(second) +
                  "\tdefault_channel\t2026-03-02 12:00:00\tonce\tOnce\tThe bus is waiting\n" +
                  std::to_string(second + 1) +
                  "\tdefault_channel\t2026-03-02 10:00:00\tevery 1 h\tCome back\tThe bus is waiting\n");
    // The name used while writing must be gone once the schedule is saved.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "notifications.json.part"));
}

TEST_F(NotificationServiceTest, NotificationsShowWhenTheirTimeHasPassedAndRepeatUntilCancelled) {
    auto service = open();
    service->requestPermission(platform::kPostNotificationsPermission);
    int every5 = service->schedule(reminder(5h, 5h));
    service->schedule(reminder(2h, 0h, "Once"));
    // Past the one-off at 2 hours but short of the repeating one at 5.
    now = kStart + 4h;
    ASSERT_EQ(service->shown().size(), 1u);
    EXPECT_EQ(service->shown()[0].title, "Once");
    EXPECT_EQ(service->scheduled().size(), 1u) << "a one-off leaves the schedule once shown";
    // One jump over several due times: 5, 10 and 15 hours are all made up for, which with the
    // one-off makes four. The next time is then 20 hours.
    now = kStart + 16h;
    EXPECT_EQ(service->shown().size(), 4u) << "at 5, 10 and 15 hours";
    EXPECT_EQ(service->scheduled()[0].notification.fireTime, kStart + 20h);
    service->cancelScheduled(every5);
    now = kStart + 100h;
    EXPECT_EQ(service->shown().size(), 4u);

    service->schedule(reminder(1h, 1h));
    // An hourly reminder over ten years comes to about 87,600 showings. The history is capped at
    // kShownKept, and the next fire time must still end up in the future.
    now = kStart + 24h * 365 * 10;
    EXPECT_EQ(service->shown().size(), platform::NotificationSchedule::kShownKept)
        << "years away: the history keeps the latest";
    EXPECT_GT(service->scheduled()[0].notification.fireTime, now);
    // Clears the history of shown notifications as well as the schedule.
    service->cancelAll();
    EXPECT_TRUE(service->shown().empty());
    EXPECT_TRUE(service->scheduled().empty());
}

TEST_F(NotificationServiceTest, WithoutThePermissionNothingShowsButSchedulingGoesOn) {
    auto service = open(false);
    service->requestPermission(platform::kPostNotificationsPermission);
    EXPECT_FALSE(service->hasPermission(platform::kPostNotificationsPermission));
    service->schedule(reminder(1h, 1h));
    // Three due times have passed. They are used up without being shown, and the repeating entry
    // stays in the schedule.
    now = kStart + 3h;
    EXPECT_TRUE(service->shown().empty());
    EXPECT_EQ(service->scheduled().size(), 1u);
}

TEST_F(NotificationServiceTest, ADamagedScheduleIsMovedAsideWithOneLineAndTheServiceStartsEmpty) {
    // Each damaged file gets a copy of its own: a second one never overwrites the first.
    const std::vector<std::pair<std::string, std::string>> damagedFiles{
        {"{\"nextId\": 3, \"scheduled\": [", "notifications.json.damaged"},
        {"[1, 2]", "notifications.json.damaged-2"},
        {"{\"nextId\": \"three\"}", "notifications.json.damaged-3"}};
    for (const auto& [damaged, keptAs] : damagedFiles) {
        SCOPED_TRACE(damaged);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the service opens the file.
        std::ofstream(file) << damaged;
        log.clear();
        auto service = open();
        EXPECT_TRUE(service->scheduled().empty());
        ASSERT_EQ(log.texts(engine::LogLevel::Error).size(), 1u);
        // Only the start of the line is compared, because the reason in the brackets depends on
        // the kind of damage.
        EXPECT_TRUE(log.texts(engine::LogLevel::Error)[0].starts_with("Notification schedule \"" +
                                                                      file.string() + "\" is damaged ("));
        EXPECT_NE(log.texts(engine::LogLevel::Error)[0].find("moved it to \"" +
                                                             (folder.path() / keptAs).string() + "\""),
                  std::string::npos);
        std::ifstream aside(folder.path() / keptAs);
        std::string kept((std::istreambuf_iterator<char>(aside)), {});
        EXPECT_EQ(kept, damaged);
        // Numbering begins again at 1; even a readable "nextId" of 3 in a damaged file is not
        // carried over. This also leaves a new schedule file, which the next round overwrites.
        EXPECT_EQ(service->schedule(reminder(1h, 1h)), 1);
    }
}

TEST_F(NotificationServiceTest, AScheduleThatCannotBeWrittenIsKeptInMemoryWithOneLine) {
    // A plain file in the place of a folder makes the path unusable whatever rights the user has,
    // so the test does not depend on them.
    std::ofstream(folder.path() / "blocker") << "a file where the folder should be";
    file = folder.path() / "blocker" / "notifications.json";
    auto service = open();
    service->schedule(reminder(1h, 1h));
    service->schedule(reminder(2h, 1h));
    EXPECT_EQ(service->scheduled().size(), 2u);
    auto errors = log.texts(engine::LogLevel::Error);
    // Two schedules mean two attempts to save but one line, so a full or locked disk does not
    // flood the log.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].starts_with("Notification schedule \"" + file.string() + "\" cannot be written ("));
}

}  // namespace
