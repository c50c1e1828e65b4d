/*
 * Runs the built program as a user would, three commands against one data folder, to follow the
 * reminder it schedules: no output before a first run, then, after a scripted run that goes to the
 * background, only the reminder that replaced the starting one. A final command checks that an
 * option of no use to the listing is refused.
 */
#include <gtest/gtest.h>

#include <regex>

#include "support/run_program.h"

using testing_support::runCoachline;
using testing_support::TempFolder;

namespace {

TEST(NotificationsCommand, ListsTheReminderAFreshRunLeftAndTheOneLeavingReplacedItWith) {
    TempFolder dir;
    auto r = runCoachline({"notifications", "--data-dir", dir.path().string()});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.output, "") << "nothing scheduled before the first run";

    auto script = dir.write("leave.txt",
                            "load Startup\n"
                            "wait 0.5\n"
                            "expect trace info Scheduled Reminder ID: 1, Fire in 5 hours\n"
                            "expect store HasLaunchedBefore 1\n"
                            "background\n"
                            "expect trace info Scheduled Reminder ID: 3, Fire in 5 hours\n"
                            "expect store LastReminderID 3\n");
    r = runCoachline({"--script", script.string(), "--data-dir", dir.path().string()},
                     {"XDG_PICTURES_DIR=" + dir.path().string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;

    r = runCoachline({"notifications", "--data-dir", dir.path().string()});
    EXPECT_EQ(r.exitCode, 0);
    // regex_match has to cover the whole output, so a leftover line for reminder 1 would fail here
    // as well as a malformed line for 3.
    EXPECT_TRUE(std::regex_match(r.output, std::regex("3\tdefault_channel\t[0-9]{4}-[0-9]{2}-[0-9]{2} "
                                                      "[0-9]{2}:[0-9]{2}:[0-9]{2}\tevery 5 h\t\u26a1 Game "
                                                      "Reminder Player!\t[^\t\n]+\n")))
        << r.output;

    r = runCoachline({"notifications", "--seed", "3"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("option --seed does not go with \"notifications\""), std::string::npos)
        << r.output;
}

}  // namespace
