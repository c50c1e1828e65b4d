/*
 * Checks the saved store through its public calls: what values and keys come back, what happens to
 * files it cannot use, and what becomes of changes the disk refuses. Most tests write in an inner
 * scope, so that the store closes there, and then open a second store on the same path to see what
 * really reached the disk. For disk failures the store is opened on the fault VFS, and a
 * ScopedFault makes file calls fail for as long as it lives. Log lines are part of the contract:
 * tests compare their number and text, so a capture must start before the action it watches.
 */
#include "engine/saved_store.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/log.h"
#include "support/fault_vfs.h"
#include "support/store_files.h"

namespace {

namespace fs = std::filesystem;
namespace msg = engine::saved_store_messages;
using engine::LogCapture;
using engine::LogLevel;
using engine::SavedStore;
using engine::StoredEntry;
using engine::StoredType;

// A fresh folder per test, unique across the processes ctest may run side by side.
using testing_support::filesStartingWith;
using testing_support::randomBytes;
using testing_support::readBytes;
using testing_support::runSql;
using testing_support::TempFolder;
using testing_support::writeBytes;

// Order counts: the same entries in another order are not equal, so each comparison also checks
// the sorting. The size check comes first because the loop indexes both lists by the length of the
// first.
bool sameEntries(const std::vector<StoredEntry>& a, const std::vector<StoredEntry>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].key != b[i].key || a[i].type != b[i].type || a[i].valueText != b[i].valueText) return false;
    }
    return true;
}

// A store that was written and closed cleanly: a one-file database with keys Stop0..Stop<n-1>.
void makeGoodStore(const fs::path& file, int keys) {
    SavedStore store(file);
    for (int i = 0; i < keys; ++i) {
        store.setInt("Stop" + std::to_string(i), i);
        // The letters repeat after 26 keys, so key 27 gets 'b' again. The length gives the file
        // bulk: 300 keys hold 30,000 bytes of text alone, spread over many pages, so cutting such
        // a file in half loses real content.
        store.setString("Name" + std::to_string(i), std::string(100, static_cast<char>('a' + i % 26)));
    }
}

class SavedStoreTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::Log::setTerminalEnabled(false); }

    TempFolder folder;
    // Built from the folder, so it must stay declared after it. Tests that loop over cases point
    // it into a folder of their own for each case.
    fs::path file = folder.path() / "progress.db";
};

// --- Values ----------------------------------------------------------------------------------------

TEST_F(SavedStoreTest, TypedReadsGiveTheDefaultForAbsentKeysAndOtherTypes) {
    // A store made without a path has no file at all; the loop holds it to the same reads and
    // writes as the one on disk.
    SavedStore memoryOnly;
    SavedStore onFile(file);
    for (SavedStore* store : {&memoryOnly, &onFile}) {
        SCOPED_TRACE(store->file().empty() ? "memory-only" : "file-backed");
        store->setInt("TotalCash", 1200);
        store->setFloat("Fuel", 0.75f);
        store->setString("Weather", "night");

        EXPECT_EQ(store->getInt("TotalCash"), 1200);
        EXPECT_EQ(store->getFloat("Fuel"), 0.75f);
        EXPECT_EQ(store->getString("Weather"), "night");

        // The key exists but holds text, so an int read gives the default; nothing is converted.
        // In the same way 0.75 under Fuel reads as -1 here, not as a truncated 0.
        EXPECT_EQ(store->getInt("Weather"), 0);
        EXPECT_EQ(store->getInt("Weather", 7), 7);
        EXPECT_EQ(store->getInt("Fuel", -1), -1);
        EXPECT_EQ(store->getFloat("TotalCash", 9.5f), 9.5f);
        EXPECT_EQ(store->getFloat("Weather"), 0.0f);
        EXPECT_EQ(store->getString("TotalCash", "none"), "none");
        EXPECT_EQ(store->getString("Fuel"), "");

        // Keys are case-sensitive.
        EXPECT_FALSE(store->hasKey("totalcash"));
        EXPECT_EQ(store->getInt("totalcash", 3), 3);
        EXPECT_EQ(store->getFloat("Missing", 2.5f), 2.5f);
        EXPECT_EQ(store->getString("Missing", "day"), "day");
    }
    EXPECT_TRUE(memoryOnly.file().empty());
    EXPECT_EQ(onFile.file(), file);
}

TEST_F(SavedStoreTest, LastWriteWinsWhateverItsTypeAndSurvivesReopen) {
    {
        SavedStore store(file);
        store.setString("Weather", "night");
        store.setFloat("Weather", 0.5f);
        // A key holds one value of one type. Writing the float replaced the text, so reading the
        // text now gives the default.
        EXPECT_EQ(store.getString("Weather", "gone"), "gone");
        EXPECT_EQ(store.getFloat("Weather"), 0.5f);
        store.setInt("Weather", 3);
        store.setInt("Weather", 4);
        EXPECT_EQ(store.getFloat("Weather", -1.0f), -1.0f);
    }
    SavedStore reopened(file);
    EXPECT_EQ(reopened.getInt("Weather"), 4);
    // One entry for four writes: neither the text nor the float left a row behind under the same
    // key.
    const std::vector<StoredEntry> expected = {{"Weather", StoredType::Int, "4"}};
    EXPECT_TRUE(sameEntries(reopened.entries(), expected));
}

TEST_F(SavedStoreTest, DeleteRemovesTheKeyForGood) {
    {
        SavedStore store(file);
        store.setInt("TotalCash", 10);
        store.setInt("Level", 2);
        store.setString("Gone", "soon");
        EXPECT_TRUE(store.hasKey("TotalCash"));

        store.deleteKey("TotalCash");
        store.deleteKey("Gone");
        // Deleting a key that was never set is allowed, and must not leave an entry for it.
        store.deleteKey("NeverThere");
        EXPECT_FALSE(store.hasKey("TotalCash"));
        EXPECT_EQ(store.getInt("TotalCash", 5), 5);

        store.setString("Gone", "back");  // a key can come back after a delete
    }
    SavedStore reopened(file);
    EXPECT_FALSE(reopened.hasKey("TotalCash"));
    EXPECT_FALSE(reopened.hasKey("NeverThere"));
    EXPECT_EQ(reopened.getInt("Level"), 2);
    EXPECT_EQ(reopened.getString("Gone"), "back");
}

TEST_F(SavedStoreTest, ValuesKeepTheirTypeAndExactBitsAcrossReopen) {
    // Values that a detour through decimal text or a comparison by value could spoil: both zeros,
    // the smallest subnormal, the limits and the infinities. The last one, 2^24 + 1, does not fit
    // a float's 24 significant bits and is already 16777216 when it gets here.
    const std::vector<float> floats = {
        0.1f,
        1.0f / 3.0f,
        -0.0f,
        0.0f,
        std::numeric_limits<float>::denorm_min(),
        std::numeric_limits<float>::min(),
        std::numeric_limits<float>::max(),
        std::numeric_limits<float>::lowest(),
        std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(),
        16777217.0f,
    };
    const std::vector<int> ints = {0, -1, 1, std::numeric_limits<int>::max(),
                                   std::numeric_limits<int>::min()};
    std::vector<StoredEntry> before;
    {
        SavedStore store(file);
        for (size_t i = 0; i < floats.size(); ++i) store.setFloat("Float" + std::to_string(i), floats[i]);
        for (size_t i = 0; i < ints.size(); ++i) store.setInt("Int" + std::to_string(i), ints[i]);
        store.setString("IntLookingText", "42");
        store.setString("FloatLookingText", "2.5");
        // Kept out of the list above because it is checked just for still being a NaN; its exact
        // bits are not compared.
        store.setFloat("Nan", std::numeric_limits<float>::quiet_NaN());
        // Taken while the store is open, so the comparison after reopening sets what memory
        // reported against what the file gives back.
        before = store.entries();
    }
    SavedStore reopened(file);
    EXPECT_TRUE(sameEntries(reopened.entries(), before));
    for (size_t i = 0; i < floats.size(); ++i) {
        SCOPED_TRACE(engine::formatStoredFloat(floats[i]));
        // Bits are compared because -0.0 and 0.0 are equal as floats. The default of 7 is not in
        // the list, so a missing key cannot pass for a stored value.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(reopened.getFloat("Float" + std::to_string(i), 7.0f)),
                  std::bit_cast<std::uint32_t>(floats[i]));
    }
    for (size_t i = 0; i < ints.size(); ++i)
        EXPECT_EQ(reopened.getInt("Int" + std::to_string(i), 7), ints[i]);
    // Text that looks like a number stays text.
    EXPECT_EQ(reopened.getString("IntLookingText"), "42");
    EXPECT_EQ(reopened.getInt("IntLookingText", -1), -1);
    EXPECT_EQ(reopened.getFloat("FloatLookingText", -1.0f), -1.0f);
    // SQLite has no NaN; the store keeps it as a float NaN all the same.
    EXPECT_TRUE(std::isnan(reopened.getFloat("Nan")));
}

TEST_F(SavedStoreTest, AnyKeyAndAnyTextRoundTrip) {
    // The UTF-8 text is split in two because a hex escape takes in every hex digit after it, and
    // the e that follows would become part of \x9f. The text with the NUL needs its length of 10
    // spelled out, since a plain literal would end after "nul".
    const std::vector<std::string> odd = {
        "",
        " ",
        "with space",
        "it's",
        "\"quoted\"",
        "'); DROP TABLE saved_values; --",
        "Stra\xc3\x9f"
        "e \xe2\x9c\x93",  // UTF-8
        "\xff\xfe not UTF-8",
        std::string("nul\0inside", 10),
        std::string(10000, 'k'),
    };
    LogCapture log;
    {
        SavedStore store(file);
        for (size_t i = 0; i < odd.size(); ++i) {
            // Each text is stored under its mirror image in the list, so every one serves both as
            // a key and as a value. With ten texts, the empty key gets the 10,000 letters and the
            // 10,000-letter key gets the empty text.
            store.setString(odd[i], odd[odd.size() - 1 - i]);
            EXPECT_EQ(store.getString(odd[i], "?"), odd[odd.size() - 1 - i]);
        }
        store.setString("Big", std::string(1 << 20, 'x'));
        // An empty view may carry a null pointer; it is still an empty key and an empty text.
        store.setString("EmptyView", std::string_view());
        store.setInt(std::string_view(), 5);
    }
    SavedStore reopened(file);
    // Ten odd keys plus Big and EmptyView make 12. The int written under the null view adds none,
    // because it lands on the empty key already in the list.
    EXPECT_EQ(reopened.entries().size(), odd.size() + 2);
    for (size_t i = 0; i < odd.size(); ++i) {
        if (odd[i].empty()) continue;  // overwritten by the int below
        EXPECT_EQ(reopened.getString(odd[i], "?"), odd[odd.size() - 1 - i]) << "key #" << i;
    }
    EXPECT_EQ(reopened.getInt(""), 5);
    EXPECT_EQ(reopened.getString("Big").size(), size_t{1} << 20);
    EXPECT_TRUE(reopened.hasKey("EmptyView"));
    EXPECT_EQ(reopened.getString("EmptyView", "?"), "");
    // A NUL in a key is part of the key, not its end.
    EXPECT_FALSE(reopened.hasKey("nul"));
    EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
}

TEST_F(SavedStoreTest, EntriesAreSortedByKeyBytes) {
    // Bytes are compared as unsigned numbers: 'Z' (0x5a) comes before 'a' (0x61), "a" before the
    // longer "a b", and 0xc3 after 'z' (0x7a). Comparing them as signed characters would put the
    // last key near the front.
    const std::vector<StoredEntry> expected = {
        {"", StoredType::Text, "empty"},  {"B", StoredType::Int, "-3"},
        {"Z", StoredType::Float, "0.25"}, {"a", StoredType::Text, ""},
        {"a b", StoredType::Int, "7"},    {"b", StoredType::Float, "1e-07"},
        {"z", StoredType::Text, "zed"},   {"\xc3\xa9", StoredType::Int, "1"},  // é sorts after ASCII
    };
    {
        SavedStore store(file);
        // A scrambled order that visits each entry once, so that a store which merely kept the
        // order of writing would fail.
        for (int i : {5, 2, 7, 0, 3, 1, 6, 4}) {
            const StoredEntry& e = expected[static_cast<size_t>(i)];
            if (e.type == StoredType::Int) store.setInt(e.key, std::stoi(e.valueText));
            // The float is parsed from the expected text and must be listed as that same text
            // again, so "1e-07" also checks the formatting.
            if (e.type == StoredType::Float) store.setFloat(e.key, std::stof(e.valueText));
            if (e.type == StoredType::Text) store.setString(e.key, e.valueText);
        }
        EXPECT_TRUE(sameEntries(store.entries(), expected));
    }
    EXPECT_TRUE(sameEntries(SavedStore(file).entries(), expected));
    EXPECT_EQ(engine::storedTypeName(StoredType::Int), "int");
    EXPECT_EQ(engine::storedTypeName(StoredType::Float), "float");
    EXPECT_EQ(engine::storedTypeName(StoredType::Text), "text");
}

TEST(SavedStoreFloatText, IsShortestTextThatReadsBackTheSameFloat) {
    // The shortest form may be the one with an exponent: 100000 takes six characters and 1e+05
    // takes five. The sign of a negative zero has to survive as well.
    const std::pair<float, const char*> cases[] = {
        {0.1f, "0.1"},
        {1.0f, "1"},
        {-0.0f, "-0"},
        {1e-45f, "1e-45"},
        {100000.0f, "1e+05"},
        {3.4028235e38f, "3.4028235e+38"},
        {std::numeric_limits<float>::infinity(), "inf"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(engine::formatStoredFloat(value), text);

    std::mt19937 rng(7);
    for (int i = 0; i < 2000; ++i) {
        // Random bits rather than random numbers, so that all sizes of float turn up, subnormals
        // included. About one pattern in 256 is an infinity or a NaN and is skipped.
        const float v = std::bit_cast<float>(static_cast<std::uint32_t>(rng()));
        if (!std::isfinite(v)) continue;
        const std::string text = engine::formatStoredFloat(v);
        float back = 0.0f;
        // A failed parse leaves back at 0, so for any nonzero value it shows up as a mismatch in
        // the comparison below.
        std::from_chars(text.data(), text.data() + text.size(), back);
        ASSERT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(v)) << text;
    }
}

TEST_F(SavedStoreTest, WriteObserverSeesEverySetAndDelete) {
    struct Seen {
        std::string key;
        StoredType type;
        std::string text;
        bool deleted;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen;
    SavedStore store(file);
    store.setWriteObserver([&](std::string_view key, StoredType type, std::string_view text, bool deleted) {
        // The views are copied into strings because the list is read long after the call, when the
        // memory they point to may be gone.
        seen.push_back({std::string(key), type, std::string(text), deleted});
    });
    store.setInt("TotalCash", -40);
    store.setFloat("Fuel", 0.1f);
    store.setString("Weather", "night");
    // A delete is reported with an empty text and the type Text, whatever the key held, and also
    // when the key was never there. An observer has to look at the deleted flag before the type.
    store.deleteKey("Weather");
    store.deleteKey("NeverThere");
    const std::vector<Seen> expected = {
        {"TotalCash", StoredType::Int, "-40", false},  {"Fuel", StoredType::Float, "0.1", false},
        {"Weather", StoredType::Text, "night", false}, {"Weather", StoredType::Text, "", true},
        {"NeverThere", StoredType::Text, "", true},
    };
    EXPECT_EQ(seen, expected);

    // An observer may write and swap itself out while it runs.
    int swappedIn = 0;
    store.setWriteObserver([&](std::string_view, StoredType, std::string_view, bool) {
        // The swap has to come before the write below; with this observer still in place, that
        // write would call it again without end. It also uses its captures after being replaced,
        // so the store must keep a running observer alive until it returns.
        store.setWriteObserver([&](std::string_view, StoredType, std::string_view, bool) { ++swappedIn; });
        store.setInt("FromObserver", 1);
    });
    store.setInt("Trigger", 1);
    // Trigger went to the first observer and FromObserver to the second, so the count is 1. A
    // count of 2 would mean that the new observer was also told about the write already under way.
    EXPECT_EQ(swappedIn, 1);
    EXPECT_EQ(store.getInt("FromObserver"), 1);
}

// --- Damaged and unusable files --------------------------------------------------------------------

TEST_F(SavedStoreTest, DamagedFilesAreMovedAsideAndAFreshStoreStarts) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& file)> make;
        bool damaged;
    };
    const Case cases[] = {
        {"random bytes", [](const fs::path& file) { writeBytes(file, randomBytes(4096, 1)); }, true},
        {"text file", [](const fs::path& file) { writeBytes(file, "TotalCash=1200\n"); }, true},
        {"database header then garbage",
         [](const fs::path& file) {
             // The length of 16 takes in the terminating NUL, which is part of the signature at
             // the start of each SQLite file. The file therefore passes a check of its first bytes
             // and fails further in.
             writeBytes(file, std::string("SQLite format 3", 16) + randomBytes(8192, 2));
         },
         true},
        {"good file cut in half",
         [](const fs::path& file) {
             makeGoodStore(file, 300);
             fs::resize_file(file, fs::file_size(file) / 2);
         },
         true},
        {"good file cut inside its header",
         [](const fs::path& file) {
             makeGoodStore(file, 10);
             // SQLite's header is 100 bytes long, so the signature survives this cut and the
             // second half of the header does not.
             fs::resize_file(file, 50);
         },
         true},
        {"good file with a broken free-page count",
         [](const fs::path& file) {
             makeGoodStore(file, 20);
             std::string bytes = readBytes(file);
             // The count is a four-byte big-endian number at offset 36 of the header, and 0x270f
             // is 9999, far more pages than this small file has.
             bytes.replace(36, 4, std::string("\0\0\x27\x0f", 4));  // header: 9999 free pages
             writeBytes(file, bytes);
         },
         true},
        {"another program's database",
         [](const fs::path& file) { runSql(file, "CREATE TABLE saved_values (name TEXT, score INTEGER)"); },
         true},
        {"a hand-edited float that no float can hold",
         [](const fs::path& file) {
             makeGoodStore(file, 10);
             // SQLite keeps 0.1 as a double, and no float has exactly that value. The database
             // itself is sound here; a single row the store could not have written is enough to
             // set the whole file aside.
             runSql(file, "UPDATE saved_values SET type = 'float', value = 0.1 WHERE key = 'Stop3'");
         },
         true},
        {"garbage with a log beside it",
         [](const fs::path& file) {
             writeBytes(file, randomBytes(4096, 3));
             writeBytes(file.string() + "-wal", randomBytes(4096, 4));
         },
         true},
        {"zero-length file", [](const fs::path& file) { writeBytes(file, ""); }, false},
        // A good file beside a damaged log is kept and the pair copied aside: SavedStorePairTest.
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder caseFolder;
        file = caseFolder.path() / "progress.db";
        c.make(file);
        // The contents are taken before the store opens, so that the moved files can be shown to
        // be byte for byte what was found.
        const std::string original = readBytes(file);
        const bool hadWal = fs::exists(file.string() + "-wal");
        const std::string originalWal = readBytes(file.string() + "-wal");
        const bool wasGood = fs::file_size(file) > 0 && !c.damaged;

        LogCapture log;
        {
            SavedStore store(file);
            EXPECT_EQ(store.getInt("Stop7", -1), wasGood ? 7 : -1);
            if (!wasGood) {
                EXPECT_TRUE(store.entries().empty());
            }
            store.setInt("AfterOpen", 1);
        }
        const auto moved = filesStartingWith(caseFolder.path(), "progress.db.damaged-");
        if (!c.damaged) {
            EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
            EXPECT_TRUE(moved.empty());
        } else {
            // The file and its companions moved together under one new name. Reading the file may
            // have given it an empty WAL and index, which go along with it.
            ASSERT_FALSE(moved.empty());
            // The main file's name is the shortest of the group and sorts first. The names of its
            // companions are this one plus a suffix, which the loop below cuts off and checks.
            const fs::path movedTo = caseFolder.path() / moved.begin()->first;
            EXPECT_TRUE(moved.begin()->second == original) << "the moved file was changed";
            for (const auto& [name, contents] : moved) {
                const std::string suffix = name.substr(movedTo.filename().string().size());
                EXPECT_TRUE(suffix == "" || suffix == "-wal" || suffix == "-shm") << name;
            }
            if (hadWal) {
                const auto wal = moved.find(movedTo.filename().string() + "-wal");
                ASSERT_NE(wal, moved.end());
                EXPECT_TRUE(wal->second == originalWal) << "the moved WAL was changed";
            }
            // Lines of all levels are counted, so neither a warning nor a note may come with the
            // error. The check also has to stop the test, because the first line is read next.
            ASSERT_EQ(log.lines().size(), 1u);
            const engine::LogLine& line = log.lines()[0];
            EXPECT_EQ(line.level, LogLevel::Error);
            const std::string head = "Saved store \"" + file.string() + "\" is damaged (";
            const std::string tail = "); moved it to \"" + movedTo.string() + "\" and started a fresh store";
            // The start and the end of the line are fixed; the reason between them differs from
            // case to case and is left open.
            EXPECT_EQ(line.text.rfind(head, 0), 0u) << line.text;
            EXPECT_TRUE(line.text.ends_with(tail)) << line.text;
        }
        // Whatever was found, the original path now holds a healthy store with the new write.
        log.clear();
        SavedStore reopened(file);
        EXPECT_EQ(reopened.getInt("AfterOpen"), 1);
        EXPECT_TRUE(log.lines().empty());
    }
}

TEST_F(SavedStoreTest, MovingAsideNeverOverwritesAnEarlierDamagedFile) {
    // Take the names for every second this test could run in, so the store must pick a suffix.
    std::map<std::string, std::string> earlier;
    const std::time_t now = std::time(nullptr);
    // Five names are taken, from one second before now to three seconds after. They are built in
    // local time with the store's own pattern, so if the store opens within that time, the plain
    // name is already in use.
    for (std::time_t t = now - 1; t <= now + 3; ++t) {
        std::tm local{};
        localtime_r(&t, &local);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
        const std::string name = "progress.db.damaged-" + std::string(stamp);
        earlier[name] = "earlier " + name;
        writeBytes(folder.path() / name, earlier[name]);
    }
    // The second round also finds the suffixed name from the first, since each new file joins the
    // list: five files grow to six, then to seven. A single fixed suffix would be caught here.
    for (int round = 1; round <= 2; ++round) {
        const std::string garbage = "round " + std::to_string(round) + " garbage, not a database";
        writeBytes(file, garbage);
        LogCapture log;
        SavedStore store(file);
        EXPECT_EQ(log.texts(LogLevel::Error).size(), 1u);

        auto found = filesStartingWith(folder.path(), "progress.db.damaged-");
        ASSERT_EQ(found.size(), earlier.size() + 1);
        // Looking up a name that is gone yields an empty text, which differs from what was
        // written, so a lost file fails this check just as an overwritten one does.
        for (const auto& [name, contents] : earlier) EXPECT_EQ(found[name], contents) << name;
        for (const auto& [name, contents] : found) {
            if (earlier.count(name)) continue;
            EXPECT_EQ(contents, garbage);
            EXPECT_TRUE(log.containsSubstring("\"" + (folder.path() / name).string() + "\""));
            earlier[name] = contents;
        }
    }
}

TEST_F(SavedStoreTest, AnUnopenableStoreRunsFromMemoryAndItsChangesReachTheRecoveryFile) {
    // Its folder is a plain file: nothing can be written beside it either, and the close says so.
    writeBytes(folder.path() / "not-a-folder", "plain file");
    // One part of the path is a plain file, so neither the database nor a recovery file beside it
    // can be created.
    const fs::path impossible = folder.path() / "not-a-folder" / "progress.db";
    {
        LogCapture log;
        SavedStore store(impossible);
        store.setInt("TotalCash", 5);
        store.setString("Weather", "rain");
        store.flush();
        EXPECT_EQ(store.getInt("TotalCash"), 5);
        EXPECT_EQ(store.file(), impossible);
        // Two writes and a flush came after the failed opening and added no line of their own; the
        // outage is reported once.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
        const std::string head = "Saved store \"" + impossible.string() + "\" cannot be opened (";
        EXPECT_EQ(log.lines()[0].text.rfind(head, 0), 0u) << log.lines()[0].text;
        EXPECT_TRUE(log.lines()[0].text.ends_with("); keeping changes in memory for the recovery file"));

        // Held counts the changes that never reached the store, unsaved those that found no other
        // place either. With no recovery file possible, both are 2.
        const SavedStore::CloseReport report = store.close();
        EXPECT_EQ(report.held, 2);
        EXPECT_EQ(report.unsaved, 2) << "an exit that drops them must say so";
        ASSERT_EQ(log.texts(LogLevel::Error).size(), 2u);
        EXPECT_TRUE(log.texts(LogLevel::Error)[1].ends_with("; 2 values were not saved"))
            << log.texts(LogLevel::Error)[1];
        EXPECT_EQ(readBytes(folder.path() / "not-a-folder"), "plain file");
    }

    // A folder in the store's place: the sessions' changes go to the recovery file beside it, each
    // session carrying on what the last one could not store, until the store opens again.
    fs::create_directory(file);
    const fs::path recovery = folder.path() / "progress.db.recovery";
    {
        SavedStore store(file);
        store.setInt("TotalCash", 300);
        store.setString("Route", "harbour");
        store.setInt("Level", 2);
        // The delete is held as a change of its own, although Level was never stored: an older
        // value in the file would otherwise come back. That makes three changes, with TotalCash
        // and Route.
        store.deleteKey("Level");
        EXPECT_EQ(store.close().recoveryFile, recovery);
    }
    {
        LogCapture log;
        SavedStore store(file);
        EXPECT_EQ(store.getInt("TotalCash"), 300);
        EXPECT_TRUE(log.contains(msg::mergedRecovery(file, recovery, 3)));
        // This replaces the coins carried over from the last session, so the number of held
        // changes stays at three, as the next merge reports.
        store.setInt("TotalCash", 450);
        // The store still cannot be opened, but changes that reached the recovery file do not
        // count as unsaved.
        EXPECT_EQ(store.close().unsaved, 0);
    }
    // With the empty folder out of the way, the next opening can create a real database and store
    // what was carried along.
    fs::remove(file);
    LogCapture log;
    {
        SavedStore store(file);
        EXPECT_EQ(log.texts(LogLevel::Info),
                  std::vector<std::string>{msg::mergedRecovery(file, recovery, 3)});
        // Checked while the store is still open: the recovery file goes as soon as its changes are
        // stored, not at the close.
        EXPECT_FALSE(fs::exists(recovery)) << "stored, so no longer needed";
    }
    SavedStore reopened(file);
    const std::vector<StoredEntry> expected = {{"Route", StoredType::Text, "harbour"},
                                               {"TotalCash", StoredType::Int, "450"}};
    EXPECT_TRUE(sameEntries(reopened.entries(), expected));
}

// --- Failing disk ----------------------------------------------------------------------------------

struct FaultKind {
    int code;
    const char* reason;  // SQLite's text for it, as it shows in the log line
};
const FaultKind kFaultKinds[] = {{SQLITE_FULL, "database or disk is full"}, {SQLITE_IOERR, "disk I/O error"}};

TEST_F(SavedStoreTest, RefusedWritesStayInMemoryAndLandWithTheNextGoodWrite) {
    using test_support::ScopedFault;
    const SavedStore::Options faulty{test_support::faultVfsName()};
    for (const FaultKind& kind : kFaultKinds) {
        SCOPED_TRACE(kind.reason);
        TempFolder caseFolder;
        file = caseFolder.path() / "progress.db";
        LogCapture log;
        {
            SavedStore store(file, faulty);
            store.setInt("TotalCash", 100);
            store.setString("Route", "harbour");
            store.setFloat("Fuel", 0.5f);
            {
                // The fault ends with this block, and it makes writes alone fail.
                ScopedFault fault({kind.code, test_support::kFaultWrite});
                store.setInt("TotalCash", 250);
                store.setString("Bus", "coach");
                store.deleteKey("Route");
                store.setFloat("Fuel", 0.25f);
                // Shows that the fault was really met; without this, the test would also pass if
                // no write had gone through the fault VFS.
                EXPECT_GT(test_support::faultHits(), 0);
            }
            // Memory has the refused changes; one line for the whole outage.
            EXPECT_EQ(store.getInt("TotalCash"), 250);
            EXPECT_EQ(store.getString("Bus"), "coach");
            EXPECT_FALSE(store.hasKey("Route"));
            const std::vector<std::string> outage = {msg::cannotStore(file, kind.reason)};
            // Four changes were refused, and the whole list of errors is still this one line.
            EXPECT_EQ(log.texts(LogLevel::Error), outage);

            store.setInt("Level", 3);  // the disk works again
            EXPECT_TRUE(log.contains(msg::storingAgain(file)));
            {
                // A second store on the same file, opened without the fault VFS, sees what is on
                // disk and not the first store's memory. The write of Level has brought all four
                // held changes with it, including the removal of Route.
                SavedStore other(file);  // what the file holds now, while the game still runs
                const std::vector<StoredEntry> expected = {{"Bus", StoredType::Text, "coach"},
                                                           {"Fuel", StoredType::Float, "0.25"},
                                                           {"Level", StoredType::Int, "3"},
                                                           {"TotalCash", StoredType::Int, "250"}};
                EXPECT_TRUE(sameEntries(other.entries(), expected));
            }

            // A second outage is a second line. Its changes are stored when the game closes the store.
            ScopedFault fault({kind.code, test_support::kFaultWrite});
            // No good write follows these two, so the close alone has to store them, and the later
            // value, 301, must win.
            store.setInt("TotalCash", 300);
            store.setInt("TotalCash", 301);
            // The count includes the line from the first outage: two more refused writes added
            // just one.
            EXPECT_EQ(log.texts(LogLevel::Error).size(), 2u);
            test_support::clearFault();
        }
        log.clear();
        SavedStore reopened(file);
        EXPECT_EQ(reopened.getInt("TotalCash"), 301);
        EXPECT_EQ(reopened.getInt("Level"), 3);
        EXPECT_TRUE(log.lines().empty());
    }
}

TEST_F(SavedStoreTest, OutageLastingUntilCloseSendsTheRefusedChangesToTheRecoveryFile) {
    const fs::path recovery = folder.path() / "progress.db.recovery";
    for (const FaultKind& kind : kFaultKinds) {
        SCOPED_TRACE(kind.reason);
        // Held in an optional so that the store can be destroyed inside the fault's scope, while
        // the disk still fails.
        std::optional<SavedStore> store(std::in_place, file,
                                        SavedStore::Options{test_support::faultVfsName()});
        // Both rounds use the same file, so the second starts from what the first left. These
        // writes put back the values that the outage then changes or deletes.
        store->setInt("TotalCash", 100);
        store->setString("Route", "harbour");
        store->setString("Bus", "coach");
        LogCapture log;
        {
            test_support::ScopedFault fault({kind.code, test_support::kFaultAll});
            store->setInt("TotalCash", 200);
            store->deleteKey("Route");
            store->setString("Weather", "");
            store->flush();
            // The recovery file appears although each write through the fault VFS fails, so it
            // must not be written through that VFS.
            EXPECT_EQ(store->close().recoveryFile, recovery);  // while every write, sync and truncate fails
            store.reset();
        }
        // Three changes are held: the new coins, the removal of Route and the empty Weather. Lines
        // about the outage come earlier, so just the last one is compared.
        EXPECT_EQ(log.texts(LogLevel::Error).back(), msg::heldToRecovery(file, 3, recovery));
        EXPECT_TRUE(fs::exists(recovery));

        log.clear();
        {
            SavedStore reopened(file);
            EXPECT_EQ(reopened.getInt("TotalCash"), 200);
            EXPECT_FALSE(reopened.hasKey("Route"));
            EXPECT_EQ(reopened.getString("Weather", "?"), "");
            EXPECT_EQ(reopened.getString("Bus"), "coach");
            const std::vector<std::string> merged = {msg::mergedRecovery(file, recovery, 3)};
            EXPECT_EQ(log.texts(LogLevel::Info), merged);
            EXPECT_TRUE(log.texts(LogLevel::Error).empty());
        }
        EXPECT_FALSE(fs::exists(recovery)) << "merged and stored, the recovery file goes";
        log.clear();
        // A further opening finds the values in the file itself and logs nothing, so the merge is
        // not repeated.
        EXPECT_EQ(SavedStore(file).getInt("TotalCash"), 200);
        EXPECT_TRUE(log.lines().empty());
    }
}

TEST_F(SavedStoreTest, WhenTheRecoveryFileCannotBeWrittenEitherTheCloseSaysHowManyValuesWereNotSaved) {
    const fs::path recovery = folder.path() / "progress.db.recovery";
    // A folder of this name blocks the write whatever the user's rights are; the system's own text
    // for that, "Is a directory", ends up in the log line.
    fs::create_directory(recovery.string() + ".new");  // the name the recovery file is written under
    std::optional<SavedStore> store(std::in_place, file, SavedStore::Options{test_support::faultVfsName()});
    store->setInt("TotalCash", 100);
    LogCapture log;
    test_support::ScopedFault fault({SQLITE_FULL, test_support::kFaultAll});
    for (int i = 0; i < 800; ++i) store->setInt("Stop" + std::to_string(i), i);
    const SavedStore::CloseReport report = store->close();
    // TotalCash was stored before the fault began, so the 800 stops are the whole count.
    EXPECT_EQ(report.held, 800);
    EXPECT_EQ(report.unsaved, 800);
    EXPECT_TRUE(report.recoveryFile.empty());
    EXPECT_EQ(log.texts(LogLevel::Error).back(), msg::valuesNotSaved(file, 800, recovery, "Is a directory"));
    EXPECT_EQ(store->close().unsaved, 800) << "a second close reports the same";
}

TEST_F(SavedStoreTest, ADamagedRecoveryFileIsMovedAsideAndTheStoreOpensAsItIs) {
    const fs::path recovery = folder.path() / "progress.db.recovery";
    struct Case {
        const char* name;
        std::string text;
        const char* problem;
    };
    const Case cases[] = {
        {"not a recovery file", "TotalCash=999999\n", "no recovery header"},
        {"cut before its end", "coachline saved store recovery 1\nset int 546f74616c43617368 393939\n",
         "cut before its end line"},
        {"a line that is not a change", "coachline saved store recovery 1\nset int zz 1\nend 1\n",
         "unreadable line 2"},
    };
    { SavedStore(file).setInt("TotalCash", 100); }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(recovery, c.text);
        LogCapture log;
        SavedStore store(file);
        EXPECT_EQ(store.getInt("TotalCash"), 100);
        const auto moved = filesStartingWith(folder.path(), "progress.db.recovery.damaged-");
        ASSERT_EQ(moved.size(), 1u);
        const std::vector<std::string> expected = {
            msg::damagedRecovery(file, c.problem, folder.path() / moved.begin()->first)};
        EXPECT_EQ(log.texts(LogLevel::Error), expected);
        EXPECT_FALSE(fs::exists(recovery));
        // All cases share one folder, so the moved file has to go before the next case expects to
        // find exactly one.
        fs::remove(folder.path() / moved.begin()->first);
    }
}

TEST_F(SavedStoreTest, FailingSyncIsLoggedOnceAndLosesNothing) {
    LogCapture log;
    {
        SavedStore store(file, {test_support::faultVfsName()});
        store.setInt("TotalCash", 1);
        {
            test_support::ScopedFault fault({SQLITE_IOERR, test_support::kFaultSync});
            // The changes are in the log by now; what fails is getting them onto the device, so
            // there is nothing to hold back for later.
            store.flush();
            store.setInt("TotalCash", 2);  // the commit itself does not sync, so this is stored
            store.flush();
        }
        const std::vector<std::string> expected = {msg::cannotSync(file, "disk I/O error")};
        // Two flushes failed and one line came of it. The flush after the fault works again and
        // adds no error either.
        EXPECT_EQ(log.texts(LogLevel::Error), expected);
        store.flush();
        EXPECT_EQ(log.texts(LogLevel::Error).size(), 1u);
    }
    log.clear();
    SavedStore reopened(file);
    EXPECT_EQ(reopened.getInt("TotalCash"), 2);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SavedStoreTest, DiskFailingPartWayThroughWritesNeverDamagesTheFileNorLosesAChange) {
    // The fault lets a few file calls through first, so that it lands inside a commit, a checkpoint or
    // the close, wherever those happen to be.
    constexpr int kStops = 60;
    for (const FaultKind& kind : kFaultKinds) {
        // The number of file calls that succeed before the disk fails: 0 fails the very first, and
        // larger numbers move the failure towards the flush and the close.
        for (int passes : {0, 1, 2, 3, 5, 8, 13, 21, 34, 55, 89}) {
            SCOPED_TRACE(std::string(kind.reason) + ", fault after " + std::to_string(passes) + " calls");
            TempFolder caseFolder;
            file = caseFolder.path() / "progress.db";
            std::optional<SavedStore> store(std::in_place, file,
                                            SavedStore::Options{test_support::faultVfsName()});
            // Old values from before the fault. A stop that reads 7 after reopening lost its
            // change, -1 means the key is gone, and 1007 is right.
            for (int i = 0; i < kStops; ++i) store->setInt("Stop" + std::to_string(i), i);
            {
                test_support::ScopedFault fault({kind.code, test_support::kFaultAll, passes});
                for (int i = 0; i < kStops; ++i) store->setInt("Stop" + std::to_string(i), 1000 + i);
                store->flush();
                store.reset();  // the close, too, runs into the fault
            }
            LogCapture log;
            SavedStore reopened(file);
            // Checked before any value is read: whatever the failure cut short, the file must open
            // without being taken for damaged.
            EXPECT_TRUE(log.texts(LogLevel::Error).empty());
            // What the file refused came back from the recovery file, and said so.
            EXPECT_LE(log.lines().size(), 1u);
            for (int i = 0; i < kStops; ++i)
                EXPECT_EQ(reopened.getInt("Stop" + std::to_string(i), -1), 1000 + i);
        }
    }
}

}  // namespace
