// Every write, sync and truncation of a save and a checkpoint, made to fail once, to fail for good, or
// to end in a power cut that drops what was not synced: after each, the store opens to exactly a state
// the game was told it had, and loses nothing it flushed.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/saved_store.h"
#include "support/fault_vfs.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::SavedStore;
using engine::StoredEntry;
using test_support::FaultMode;

std::string describe(const std::vector<StoredEntry>& entries) {
    std::string text;
    for (const StoredEntry& e : entries) {
        // Long texts by length and first letter, so that a failure stays readable.
        const std::string value = e.valueText.size() <= 40
                                      ? e.valueText
                                      : std::to_string(e.valueText.size()) + " x " + e.valueText.substr(0, 1);
        text += e.key + "=" + std::string(engine::storedTypeName(e.type)) + ":" + value + " ";
    }
    return text;
}

// The states the game was told the store had, in order; the first is the flushed starting point.
struct Acknowledged {
    std::vector<std::string> states;
    size_t flushed = 0;  // the last state a completed flush put on the device
};

// A save and a checkpoint as the game makes them: single changes, each its own commit, a flush, more
// changes, then the close. Returns what was acknowledged along the way.
Acknowledged playSaveAndCheckpoint(const fs::path& file,
                                   const std::optional<test_support::FaultPlan>& fault) {
    Acknowledged ack;
    std::optional<SavedStore> store(std::in_place, file, SavedStore::Options{test_support::faultVfsName()});
    for (int i = 0; i < 5; ++i) store->setInt("Stop" + std::to_string(i), i);
    store->setInt("TotalCash", 100);
    store->flush();
    ack.states.push_back(describe(store->entries()));

    test_support::ScopedFault armed(fault.value_or(test_support::FaultPlan{}));
    auto acknowledge = [&] { ack.states.push_back(describe(store->entries())); };
    store->setInt("TotalCash", 200);
    acknowledge();
    // A change of many pages: the log outgrows its size limit and is cut back after the checkpoint.
    store->setString("Route", std::string(270000, 'h'));
    acknowledge();
    store->deleteKey("Stop1");
    acknowledge();
    store->flush();
    if (test_support::faultHits() == 0) ack.flushed = ack.states.size() - 1;  // no fault yet: on the device
    store->setInt("TotalCash", 300);
    acknowledge();
    store->setFloat("Fuel", 0.5f);
    acknowledge();
    store.reset();
    return ack;
}

TEST(SavedStoreFaultPoints, EveryWriteSyncAndTruncateOfASaveAndACheckpointCanFail) {
    engine::Log::setTerminalEnabled(false);
    struct Kind {
        test_support::FaultOp op;
        const char* name;
    };
    const Kind kinds[] = {{test_support::kFaultWrite, "write"},
                          {test_support::kFaultSync, "sync"},
                          {test_support::kFaultTruncate, "truncate"}};
    const std::pair<FaultMode, const char*> modes[] = {{FaultMode::Once, "fails once"},
                                                       {FaultMode::Forever, "fails for good"},
                                                       {FaultMode::PowerCut, "power cut"}};

    // A run with no fault counts the calls a fault can land on.
    int points[3] = {};
    {
        testing_support::TempFolder folder;
        playSaveAndCheckpoint(folder.path() / "progress.db", std::nullopt);
        for (size_t k = 0; k < 3; ++k) points[k] = test_support::faultCalls(kinds[k].op);
    }
    int runs = 0;
    for (size_t k = 0; k < 3; ++k) {
        for (int at = 0; at < points[k]; ++at) {
            for (const auto& [mode, modeName] : modes) {
                SCOPED_TRACE(std::string(kinds[k].name) + " " + std::to_string(at + 1) + " of " +
                             std::to_string(points[k]) + ", " + modeName);
                testing_support::TempFolder folder;
                const fs::path file = folder.path() / "progress.db";
                const Acknowledged ack = [&] {
                    LogCapture during;  // the run's own lines say what failed; not the point here
                    return playSaveAndCheckpoint(
                        file, test_support::FaultPlan{SQLITE_IOERR, kinds[k].op, at, mode});
                }();
                if (mode == FaultMode::PowerCut) {
                    // Only what reached the device before the cut is there: not the recovery file the
                    // closing store wrote afterwards, nor the index that lives in memory.
                    fs::remove(file.string() + ".recovery");
                    fs::remove(file.string() + "-shm");
                }
                LogCapture log;
                SavedStore reopened(file);
                const std::string state = describe(reopened.entries());
                EXPECT_TRUE(log.texts(LogLevel::Error).empty()) << log.texts(LogLevel::Error).front();
                EXPECT_LE(log.lines().size(), 1u);
                if (mode == FaultMode::PowerCut) {
                    bool known = false;
                    for (size_t i = ack.flushed; i < ack.states.size(); ++i)
                        known = known || ack.states[i] == state;
                    EXPECT_TRUE(known)
                        << "opened to " << state << "; flushed was " << ack.states[ack.flushed];
                } else {
                    EXPECT_EQ(state, ack.states.back());
                }
                ++runs;
            }
        }
    }
    std::printf("fault points: %d writes, %d syncs, %d truncates; %d runs\n", points[0], points[1], points[2],
                runs);
}

}  // namespace
