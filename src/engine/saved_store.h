#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/sqlite_handle.h"

namespace engine {

enum class StoredType { Int, Float, Text };
using StoredValue = std::variant<int, float, std::string>;  // index order matches StoredType

struct StoredEntry {
    std::string key;
    StoredType type;
    std::string valueText;
};

std::string_view storedTypeName(StoredType t);  // "int", "float", "text"

// The player's saved progress: typed values under case-sensitive keys, in a SQLite file.
//
// Reads come from memory (the whole store is loaded at open); each set or delete is committed to the
// file before it returns, so a killed game keeps everything it was told was set. The file is marked as
// the game's own (application id and schema version). A damaged, foreign or newer file is moved aside
// and the game starts fresh; a damaged log beside a good file is copied aside and what it holds that
// can be read is kept. A write the disk refuses is kept in memory and stored with the next write that
// goes through; what is still refused at close, or every change when the file cannot be opened, goes to
// a recovery file beside the store, merged at the next open. Nothing throws on bad files or values.
class SavedStore {
  public:
    struct Options {
        std::string vfsName;  // empty = SQLite's default VFS; tests pass the fault VFS
    };

    // What closing left unstored. `unsaved` counts the values in neither the store nor a recovery file.
    struct CloseReport {
        int held = 0;                        // changes the store refused until the end
        std::filesystem::path recoveryFile;  // where they went; empty when nowhere
        int unsaved = 0;
    };

    // Changes made while a batch is open are stored together, all or none, when the last batch ends.
    class Batch {
      public:
        explicit Batch(SavedStore& store) : store_(store) { ++store_.batchDepth_; }
        ~Batch() { store_.endBatch(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

      private:
        SavedStore& store_;
    };

    SavedStore();  // memory-only store (no file), for tests and tools
    explicit SavedStore(std::filesystem::path file, Options options = {});
    ~SavedStore();
    SavedStore(const SavedStore&) = delete;
    SavedStore& operator=(const SavedStore&) = delete;

    int getInt(std::string_view key, int defaultValue = 0) const;
    float getFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string getString(std::string_view key, std::string_view defaultValue = "") const;
    bool hasKey(std::string_view key) const;
    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);
    void deleteKey(std::string_view key);
    void flush();
    // Stores what it can and closes the file; later changes stay in memory. Also run by the destructor.
    CloseReport close();
    // Flushes asked for since the store opened, file or not: tests check that a write was flushed.
    int flushRequests() const { return flushRequests_; }
    std::vector<StoredEntry> entries() const;  // every key, sorted by key (byte order)
    const std::filesystem::path& file() const;

    // Called after every set/delete with the key, its type and its value as text (for the game's
    // transcript). For a delete, type is Text and valueText is empty and `deleted` is true.
    using WriteObserver =
        std::function<void(std::string_view key, StoredType type, std::string_view valueText, bool deleted)>;
    void setWriteObserver(WriteObserver observer);

  private:
    using Value = StoredValue;
    enum class OpenOutcome { Opened, Damaged, Failed };

    void checkFilePair();
    OpenOutcome openFile(const std::string& vfsName, std::string& reason);
    OpenOutcome checkOwner(std::string& reason);
    OpenOutcome prepareStatements(std::string& reason);
    OpenOutcome loadValues(std::string& reason);
    void mergeRecoveryFile();
    void closeFile();
    void endBatch();
    void put(std::string_view key, Value value);
    void store(std::string_view key);
    int writeKey(std::string_view key, std::string& reason);
    bool storePending();
    void noteWriteFailure(const std::string& reason);
    void noteWriteSuccess();
    void notify(std::string_view key, const Value* value);

    std::filesystem::path file_;
    int flushRequests_ = 0;
    std::map<std::string, Value, std::less<>> values_;
    // Keys whose latest change is only in memory because the file refused it.
    std::set<std::string, std::less<>> pending_;
    WriteObserver observer_;
    bool writeFailing_ = false;
    bool syncFailing_ = false;
    bool markWanted_ = false;  // the file is ours but does not carry the mark yet
    int batchDepth_ = 0;
    // A merged recovery file, removed once everything it held is stored.
    std::filesystem::path mergedRecovery_;
    std::optional<CloseReport> closed_;
    // The connection is declared first so that it is closed after its statements are finalized.
    sqlite::Database db_;
    sqlite::Statement upsert_;
    sqlite::Statement erase_;
    sqlite::Statement begin_;
    sqlite::Statement commit_;
    sqlite::Statement rollback_;
};

std::string formatStoredFloat(float v);  // shortest text that reads back the same float (std::to_chars)

// The store's log lines, word for word; each names the store's file in double quotes.
namespace saved_store_messages {
// Error: `Saved store "<file>" is damaged (<reason>); moved it to "<movedTo>" and started a fresh store`
std::string damaged(const std::filesystem::path& file, std::string_view reason,
                    const std::filesystem::path& movedTo);
// Error: `Saved store "<file>" is damaged (<reason>) and could not be moved aside (<error>); keeping
// changes in memory for the recovery file`
std::string damagedNotMoved(const std::filesystem::path& file, std::string_view reason,
                            std::string_view error);
// Error: `Saved store "<file>" cannot be opened (<reason>); keeping changes in memory for the recovery file`
std::string cannotOpen(const std::filesystem::path& file, std::string_view reason);
// Error: `Saved store "<file>" cannot store changes (<reason>); keeping them in memory until a write
// succeeds`
std::string cannotStore(const std::filesystem::path& file, std::string_view reason);
// Error: `Saved store "<file>" has a damaged log (<reason>); copied it to "<copy>" and "<copy>-wal" and
// kept what the log holds that can be read`
std::string damagedLog(const std::filesystem::path& file, std::string_view reason,
                       const std::filesystem::path& copy);
// Error: `Saved store "<file>" has a damaged log (<reason>) and could not be copied aside (<error>); kept
// what the log holds that can be read`
std::string damagedLogNotCopied(const std::filesystem::path& file, std::string_view reason,
                                std::string_view error);
// Error: `Saved store "<file>" is damaged (its main file is empty beside a log); copied it to "<copy>"
// and "<copy>-wal" and rebuilt it from its log (<pages> pages)`, or with `could not rebuild it from its
// log (<error>)` in place of the rebuilt part.
std::string rebuiltFromLog(const std::filesystem::path& file, const std::filesystem::path& copy, int pages);
std::string notRebuiltFromLog(const std::filesystem::path& file, const std::filesystem::path& copy,
                              std::string_view error);
// Info: `Saved store "<file>" merged <n> changes from the recovery file "<recovery>"`
std::string mergedRecovery(const std::filesystem::path& file, const std::filesystem::path& recovery, int n);
// Error: `Saved store "<file>" has a damaged recovery file (<reason>); moved it to "<movedTo>"`
std::string damagedRecovery(const std::filesystem::path& file, std::string_view reason,
                            const std::filesystem::path& movedTo);
// Error: `Saved store "<file>" could not store <n> changes; wrote them to "<recovery>" for the next start`
std::string heldToRecovery(const std::filesystem::path& file, int n, const std::filesystem::path& recovery);
// Error: `Saved store "<file>" could not store <n> changes nor write them to "<recovery>" (<error>); <n>
// values were not saved`
std::string valuesNotSaved(const std::filesystem::path& file, int n, const std::filesystem::path& recovery,
                           std::string_view error);
// Info: `Saved store "<file>" is storing changes again`
std::string storingAgain(const std::filesystem::path& file);
// Error: `Saved store "<file>" cannot sync to disk (<reason>); changes are stored but may not survive a
// power cut`
std::string cannotSync(const std::filesystem::path& file, std::string_view reason);
}  // namespace saved_store_messages

}  // namespace engine
