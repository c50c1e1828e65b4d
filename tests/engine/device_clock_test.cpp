/*
 * Checks that device facts can be overridden and given back to the machine, and that a wall clock
 * can be fixed, moved by hand and written as local text that reads back to the same time.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "engine/device.h"
#include "engine/wall_clock.h"

using namespace engine;

namespace {

TEST(DeviceInfo, OverridesWinOverTheMachineUntilCleared) {
    DeviceInfo device;
    EXPECT_GT(device.systemMemoryMB(), 0);
    device.overrideMemoryMB(2050);
    device.overrideReachability(Reachability::NotReachable);
    device.overridePlatform(Platform::Android);
    device.overrideApplicationVersion("1.2.3");
    EXPECT_EQ(device.systemMemoryMB(), 2050);
    EXPECT_FALSE(device.online());
    EXPECT_EQ(platformName(device.platform()), "android");
    EXPECT_EQ(device.applicationVersion(), "1.2.3");
    // An empty optional clears the override, so the machine's own figure is read again.
    device.overrideMemoryMB(std::nullopt);
    EXPECT_EQ(device.systemMemoryMB(), DeviceInfo::readSystemMemoryMB());
}

TEST(WallClock, ASetClockStandsStillAndMovesOnlyWhenAdvanced) {
    WallClock clock;
    auto start = WallClock::parseLocal("2026-12-22 23:30:00");
    ASSERT_TRUE(start);
    clock.setFixed(*start);
    EXPECT_EQ(WallClock::formatLocal(clock.now()), "2026-12-22 23:30:00");
    // From 23:30 on the 22nd, 25 hours pass two midnights and end at 00:30 on the 24th.
    clock.advance(std::chrono::hours(25));
    EXPECT_EQ(WallClock::formatLocal(clock.now()), "2026-12-24 00:30:00");
    clock.advance(-std::chrono::hours(48));
    EXPECT_EQ(WallClock::formatLocal(clock.now()), "2026-12-22 00:30:00");
}

TEST(WallClock, LocalTimesReadBackToTheSecondAndBadTextsAreRefused) {
    // The text holds whole seconds, so the fraction is cut off first; otherwise the comparison
    // would fail.
    auto now = std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now());
    auto back = WallClock::parseLocal(WallClock::formatLocal(now));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, now);
    for (const char* bad :
         {"", "yesterday", "2026-13-01 00:00:00", "2026-12-22 24:00:00", "2026-12-22 10:00:00 extra"})
        EXPECT_FALSE(WallClock::parseLocal(bad)) << bad;
}

}  // namespace
