// The saved store's files before SQLite trusts them: the main file beside its log, and the mark that
// makes a file the game's own.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/log.h"
#include "engine/saved_store.h"
#include "support/store_files.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::SavedStore;
using namespace testing_support;

// Puts files in the store's place that a crash, a damaged disk or another program could have left
// there, and checks what the store makes of them on opening. makeKilledPair produces a main file
// with a live log beside it, and the table cases then damage one or both. The damage and
// foreign-file tests take the bytes before the store opens, so that the copy set aside can be
// compared with them. Each path is then opened again, to show that what the first opening kept or
// started had really reached the disk. The capture has to exist before the store, since the lines
// under test are written while it opens.
constexpr long long kOurApplicationId = 0x436f4c6e;
// A log frame is a 24-byte header followed by one page, here of 4096 bytes. Cutting this many
// bytes off the end of the log removes exactly one whole frame, so the cut leaves no torn frame
// behind.
constexpr size_t kFrameSize = 24 + 4096;

// The files of a game killed right after its last write: the coins were checkpointed at 123456, then
// a few stops and 654321 went to the log only. `checkpointed` false: the first run of a new install.
void makeKilledPair(const fs::path& file, bool checkpointed) {
    // Declared before the store, so the store is destroyed first and closes its files while their
    // folder still exists.
    TempFolder live;
    const fs::path liveFile = live.path() / "progress.db";
    SavedStore store(liveFile);
    store.setInt("TotalCash", 123456);
    // Without this flush the pages are still in the log alone, which is why the first-run case can
    // empty the main file and expect 654321 back.
    if (checkpointed) store.flush();
    for (int i = 0; i < 5; ++i) store.setString("Stop" + std::to_string(i), std::string(300, 'a' + i));
    store.setInt("TotalCash", 654321);
    // The copies are taken while the store is still open. SQLite moves the log into the main file
    // and deletes it when the last connection closes, so copying after the close would find no
    // pair.
    for (const char* suffix : {"", "-wal", "-shm"})
        fs::copy_file(liveFile.string() + suffix, file.string() + suffix);
}

// SQLite adds the suffix to the whole file name, so progress.db has its log in progress.db-wal;
// the extension is not replaced.
std::string logOf(const fs::path& file) {
    return file.string() + "-wal";
}

class SavedStorePairTest : public ::testing::Test {
  protected:
    // The cases provoke error lines on purpose; the tests read them through LogCapture, not from
    // the terminal.
    void SetUp() override { engine::Log::setTerminalEnabled(false); }
};

TEST_F(SavedStorePairTest, ADamagedPairIsCopiedAsideInOneLineAndWhatCanBeReadIsKept) {
    struct Case {
        const char* name;
        bool checkpointed;
        std::function<void(const fs::path& file)> damage;
        const char* line;  // how the one line starts after the file's name; null: no line
        int cash;          // what the store holds after opening; -1: nothing
    };
    // The expected coins tell which file was used: 654321 was written to the log alone, 123456 is
    // what the checkpoint put in the main file, and -1 is the default getInt gives when neither
    // could supply a value.
    const Case cases[] = {
        {"a sound pair", true, [](const fs::path&) {}, nullptr, 654321},
        {"log zeroed", true,
         [](const fs::path& file) { writeBytes(logOf(file), std::string(fs::file_size(logOf(file)), '\0')); },
         " has a damaged log (its log has no valid header); copied it to ", 123456},
        {"log of random bytes", true,
         [](const fs::path& file) { writeBytes(logOf(file), randomBytes(fs::file_size(logOf(file)), 9)); },
         " has a damaged log (its log has no valid header); copied it to ", 123456},
        {"log cut inside its header", true, [](const fs::path& file) { fs::resize_file(logOf(file), 20); },
         " has a damaged log (its log is cut inside its header); copied it to ", 123456},
        {"log cut inside its last frame", true,
         [](const fs::path& file) { fs::resize_file(logOf(file), fs::file_size(logOf(file)) - 100); },
         " has a damaged log (its log lost frames its index holds); copied it to ", 123456},
        {"log cut at a frame, losing its last commit", true,
         [](const fs::path& file) { fs::resize_file(logOf(file), fs::file_size(logOf(file)) - kFrameSize); },
         " has a damaged log (its log lost frames its index holds); copied it to ", 123456},
        {"a byte of its first frame flipped", true,
         [](const fs::path& file) {
             std::string log = readBytes(logOf(file));
             // This is byte 156: past the 32-byte log header and the 24-byte frame header, 100
             // bytes into the first page. XOR with a nonzero value is sure to change the byte, so
             // the frame no longer matches its checksum.
             log[32 + 24 + 100] ^= 0x5a;
             writeBytes(logOf(file), log);
         },
         " has a damaged log (its log has a damaged frame 1); copied it to ", 123456},
        {"main file emptied beside the log of a first run", false,
         [](const fs::path& file) { fs::resize_file(file, 0); },
         " is damaged (its main file is empty beside a log); copied it to ", 654321},
        {"main file emptied beside a log of recent changes only", true,
         [](const fs::path& file) { fs::resize_file(file, 0); },
         " is damaged (its main file is empty beside a log); copied it to ", -1},
        {"main file emptied beside a log of garbage", true,
         [](const fs::path& file) {
             fs::resize_file(file, 0);
             writeBytes(logOf(file), randomBytes(5000, 5));
         },
         " has a damaged log (its main file is empty and its log has no valid header); copied it to ", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const fs::path file = folder.path() / "progress.db";
        makeKilledPair(file, c.checkpointed);
        c.damage(file);
        // Read after the damage and before the store opens, because opening may rewrite both
        // files; the copies are compared with these bytes.
        const std::string main = readBytes(file), log = readBytes(logOf(file));

        LogCapture capture;
        {
            // The inner scope closes the store before the folder is listed and before the second
            // opening.
            SavedStore store(file);
            EXPECT_EQ(store.getInt("TotalCash", -1), c.cash);
            if (c.cash == 654321) {
                EXPECT_EQ(store.getString("Stop4"), std::string(300, 'e'));
            }
            store.setInt("AfterOpen", 1);
        }
        const auto copies = filesStartingWith(folder.path(), "progress.db.damaged-");
        if (!c.line) {
            EXPECT_TRUE(capture.lines().empty()) << capture.lines().front().text;
            EXPECT_TRUE(copies.empty());
        } else {
            ASSERT_EQ(capture.texts(LogLevel::Error).size(), 1u) << capture.lines().front().text;
            const std::string text = capture.texts(LogLevel::Error)[0];
            const std::string head = "Saved store \"" + file.string() + "\"" + c.line;
            // Matching from position 0 makes this a prefix test. The rest of the line holds the
            // name chosen for the copy, which the table cannot know.
            EXPECT_EQ(text.rfind(head, 0), 0u) << text;
            // The line names both copies, which hold the pair exactly as it was found.
            ASSERT_FALSE(copies.empty());
            // The bare name sorts before the same name with "-wal" added, so the first entry is
            // the main file's copy, and the log's name is built from it.
            const std::string copy = copies.begin()->first;
            EXPECT_NE(text.find("\"" + (folder.path() / copy).string() + "\" and \"" +
                                (folder.path() / copy).string() + "-wal\""),
                      std::string::npos)
                << text;
            EXPECT_TRUE(copies.at(copy) == main) << "the copied main file differs";
            EXPECT_TRUE(copies.at(copy + "-wal") == log) << "the copied log differs";
        }
        // Whatever was found, the store is healthy from here on.
        capture.clear();
        SavedStore reopened(file);
        EXPECT_EQ(reopened.getInt("AfterOpen"), 1);
        // The same coins as at the first opening, including -1 where nothing could be kept: what
        // was rescued is now in the store's own files.
        EXPECT_EQ(reopened.getInt("TotalCash", -1), c.cash);
        EXPECT_TRUE(capture.lines().empty()) << capture.lines().front().text;
    }
}

TEST_F(SavedStorePairTest, NewStoresAndStoresOfTheEarlierReleaseCarryTheMarkAndKeepTheirValues) {
    TempFolder folder;
    const fs::path fresh = folder.path() / "fresh.db";
    { SavedStore store(fresh); }
    // This store was opened and closed without a single write, so the mark has to come from
    // opening it.
    EXPECT_EQ(queryInt(fresh, "PRAGMA application_id"), kOurApplicationId);
    EXPECT_EQ(queryInt(fresh, "PRAGMA user_version"), 1);

    // A store as the earlier release left it: the same table, no mark.
    const fs::path earlier = folder.path() / "earlier.db";
    ASSERT_TRUE(runSql(earlier, R"sql(
        PRAGMA journal_mode = WAL;
        CREATE TABLE saved_values (
            key TEXT NOT NULL PRIMARY KEY,
            type TEXT NOT NULL,
            value,
            CHECK ((type = 'int' AND typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647)
                OR (type = 'float' AND typeof(value) IN ('real', 'null'))
                OR (type = 'text' AND typeof(value) = 'text'))
        ) WITHOUT ROWID;
        INSERT INTO saved_values VALUES ('TotalCash', 'int', 654321), ('name', 'text', 'Ana');
    )sql"));
    LogCapture capture;
    {
        SavedStore store(earlier);
        EXPECT_EQ(store.getInt("TotalCash"), 654321);
        EXPECT_EQ(store.getString("name"), "Ana");
    }
    EXPECT_TRUE(capture.lines().empty()) << capture.lines().front().text;
    EXPECT_EQ(queryInt(earlier, "PRAGMA application_id"), kOurApplicationId);
    EXPECT_EQ(queryInt(earlier, "PRAGMA user_version"), 1);
    EXPECT_EQ(SavedStore(earlier).getInt("TotalCash"), 654321);
}

TEST_F(SavedStorePairTest, ForeignAndNewerFilesAreMovedAsideUntouchedInOneLine) {
    // The coins of 5 are there to be ignored: the store must not find them, and the 7 written
    // later cannot be mistaken for them.
    const std::string ourTable =
        "CREATE TABLE saved_values (key TEXT NOT NULL PRIMARY KEY, type TEXT NOT NULL, value) WITHOUT ROWID;"
        "INSERT INTO saved_values VALUES ('TotalCash', 'int', 5);";
    struct Case {
        const char* name;
        std::string sql;
        const char* reason;
    };
    // The message gives the application id as eight hex digits: 305419896 is 0x12345678, and a
    // file that sets none shows 00000000.
    const Case cases[] = {
        {"another program's marked file with a table like ours",
         "PRAGMA application_id = 305419896;" + ourTable,
         "another program's database, application id 12345678"},
        {"another program's unmarked file with more tables", ourTable + "CREATE TABLE scores (name TEXT);",
         "another program's database, application id 00000000"},
        {"an unmarked file with a layout version", "PRAGMA user_version = 5;" + ourTable,
         "another program's database, application id 00000000"},
        {"a store of a newer version of the game",
         "PRAGMA application_id = " + std::to_string(kOurApplicationId) + "; PRAGMA user_version = 2;" +
             ourTable,
         "written by a newer version of the game, layout 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const fs::path file = folder.path() / "progress.db";
        ASSERT_TRUE(runSql(file, c.sql));
        const std::string original = readBytes(file);

        LogCapture capture;
        {
            SavedStore store(file);
            EXPECT_FALSE(store.hasKey("TotalCash"));
            store.setInt("TotalCash", 7);
        }
        const auto moved = filesStartingWith(folder.path(), "progress.db.damaged-");
        // Exactly one file, so the foreign database was set aside without a log or index that the
        // look into it might have created.
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_TRUE(moved.begin()->second == original) << "the foreign file was written into";
        const std::vector<std::string> expected = {
            engine::saved_store_messages::damaged(file, c.reason, folder.path() / moved.begin()->first)};
        EXPECT_EQ(capture.texts(LogLevel::Error), expected);
        EXPECT_EQ(SavedStore(file).getInt("TotalCash"), 7);
    }
}

}  // namespace
