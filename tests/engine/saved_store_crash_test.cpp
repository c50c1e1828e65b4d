#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "engine/log.h"
#include "engine/saved_store.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using testing_support::TempFolder;

// The game side of the test: counts TotalCash up from what the store holds and reports each value on
// the pipe once setInt has returned. It never returns; it is killed, or stops after a bound.
[[noreturn]] void runWriter(const fs::path& file, int ackFd) {
    engine::Log::setTerminalEnabled(false);
    {
        engine::SavedStore store(file);
        int cash = store.getInt("TotalCash");
        const auto stopAt = Clock::now() + std::chrono::seconds(5);
        for (int i = 0; i < 1'000'000 && Clock::now() < stopAt; ++i) {
            store.setInt("TotalCash", ++cash);
            if (::write(ackFd, &cash, sizeof cash) != static_cast<ssize_t>(sizeof cash)) break;
        }
    }
    ::_exit(0);
}

// Reads whole acknowledgements until the deadline (or, with no deadline, until the pipe closes).
// Returns the last value read, or `last` if none came.
int readAcks(int fd, Clock::time_point deadline, bool untilClosed, int last, std::string& carry) {
    char buffer[4096];
    for (;;) {
        int timeoutMs = 1000;  // a closed pipe reports at once; this only bounds a stuck one
        if (!untilClosed) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) break;
            timeoutMs = static_cast<int>(left.count());
        }
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, timeoutMs);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        carry.append(buffer, static_cast<size_t>(n));
        size_t whole = carry.size() / sizeof(int) * sizeof(int);
        if (whole > 0) std::memcpy(&last, carry.data() + whole - sizeof(int), sizeof(int));
        carry.erase(0, whole);
    }
    return last;
}

TEST(SavedStoreCrash, KilledGameKeepsEveryAcknowledgedWrite) {
    engine::Log::setTerminalEnabled(false);
    TempFolder folder;
    const fs::path file = folder.path() / "progress.db";
    constexpr unsigned kSeed = 20240611;
    std::mt19937 rng(kSeed);
    std::uniform_int_distribution<int> killAfterMs(2, 30);

    int stored = 0;  // what the file held after the previous kill
    int roundsWithAcks = 0;
    // COACHLINE_KILL_ROUNDS runs the long form.
    const char* wanted = std::getenv("COACHLINE_KILL_ROUNDS");
    const int rounds = wanted && std::atoi(wanted) > 0 ? std::atoi(wanted) : 50;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round) + ", seed " + std::to_string(kSeed));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            runWriter(file, fds[1]);
        }
        ::close(fds[1]);

        std::string carry;
        const auto deadline = Clock::now() + std::chrono::milliseconds(killAfterMs(rng));
        int acked = readAcks(fds[0], deadline, false, -1, carry);
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Acknowledgements still in the pipe were sent before the kill and count as well.
        acked = readAcks(fds[0], {}, true, acked, carry);
        ::close(fds[0]);
        if (acked >= 0) ++roundsWithAcks;

        engine::LogCapture log;
        engine::SavedStore store(file);
        EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
        const int now = store.getInt("TotalCash");
        const int floor = acked >= 0 ? acked : stored;
        // Every acknowledged value is there; at most the one set in flight at the kill is beyond it.
        EXPECT_GE(now, floor);
        EXPECT_LE(now, floor + 1);
        stored = now;
    }
    EXPECT_GT(roundsWithAcks, 0);
}

}  // namespace
