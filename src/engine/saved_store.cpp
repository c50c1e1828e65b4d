#include "engine/saved_store.h"

#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/log.h"
#include "engine/saved_store_files.h"
#include "engine/saved_store_recovery.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Another copy of the game holding the file briefly should not turn a write into an outage, but the
// main thread must not stall long either.
constexpr int kBusyTimeoutMs = 250;

// Ints are range-checked and each type is tied to its storage class, so that a file edited by hand
// cannot hold a value the game would misread.
constexpr const char* kSetupSql = R"sql(
PRAGMA journal_mode = WAL;
PRAGMA synchronous = NORMAL;
PRAGMA journal_size_limit = 262144;
CREATE TABLE IF NOT EXISTS saved_values (
    key TEXT NOT NULL PRIMARY KEY,
    type TEXT NOT NULL,
    value,
    CHECK ((type = 'int' AND typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647)
        OR (type = 'float' AND typeof(value) IN ('real', 'null'))
        OR (type = 'text' AND typeof(value) = 'text'))
) WITHOUT ROWID;
)sql";

// The mark that makes a file the game's own: SQLite's application id ("CoLn") and the layout version.
// A file with another id, or a layout newer than this build knows, is not ours to write into.
constexpr int kApplicationId = 0x436f4c6e;
constexpr int kSchemaVersion = 1;
const std::string kMarkSql = "BEGIN IMMEDIATE; PRAGMA application_id = " + std::to_string(kApplicationId) +
                             "; PRAGMA user_version = " + std::to_string(kSchemaVersion) + "; COMMIT;";

bool isDamageCode(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

StoredType typeOf(const std::variant<int, float, std::string>& value) {
    return static_cast<StoredType>(value.index());
}

std::string valueText(const std::variant<int, float, std::string>& value) {
    if (const int* i = std::get_if<int>(&value)) {
        char buffer[16];
        auto result = std::to_chars(buffer, buffer + sizeof buffer, *i);
        return std::string(buffer, result.ptr);
    }
    if (const float* f = std::get_if<float>(&value)) return formatStoredFloat(*f);
    return std::get<std::string>(value);
}

// SQLite takes a null data pointer as SQL NULL, and an empty string_view may carry one.
int bindText(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC,
                               SQLITE_UTF8);
}

std::string columnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    const int size = sqlite3_column_bytes(statement, column);
    return text ? std::string(text, static_cast<size_t>(size)) : std::string();
}

// Turns a stored row back into a value; nothing if the row does not hold what its type says.
std::optional<std::variant<int, float, std::string>> decodeValue(std::string_view type,
                                                                 sqlite3_stmt* statement, int column) {
    const int storage = sqlite3_column_type(statement, column);
    if (type == "int" && storage == SQLITE_INTEGER) {
        const sqlite3_int64 v = sqlite3_column_int64(statement, column);
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
        return static_cast<int>(v);
    }
    if (type == "float" && storage == SQLITE_NULL) {
        // SQLite cannot hold a NaN and stores NULL in its place.
        return std::numeric_limits<float>::quiet_NaN();
    }
    if (type == "float" && storage == SQLITE_FLOAT) {
        const double v = sqlite3_column_double(statement, column);
        if (std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max()) return std::nullopt;
        const float f = static_cast<float>(v);
        if (static_cast<double>(f) != v) return std::nullopt;  // not written by the game: not a float
        return f;
    }
    if (type == "text" && storage == SQLITE_TEXT) return columnText(statement, column);
    return std::nullopt;
}

std::string quoted(const fs::path& path) {
    // Appended rather than `"\"" + path.string()`: GCC 12 at -O3 reports a false overlap (-Wrestrict)
    // in the standard library's insert at the front.
    std::string text(1, '"');
    text += path.string();
    text += '"';
    return text;
}

}  // namespace

namespace saved_store_messages {

std::string damaged(const fs::path& file, std::string_view reason, const fs::path& movedTo) {
    return "Saved store " + quoted(file) + " is damaged (" + std::string(reason) + "); moved it to " +
           quoted(movedTo) + " and started a fresh store";
}

std::string damagedNotMoved(const fs::path& file, std::string_view reason, std::string_view error) {
    return "Saved store " + quoted(file) + " is damaged (" + std::string(reason) +
           ") and could not be moved aside (" + std::string(error) +
           "); keeping changes in memory for the recovery file";
}

std::string cannotOpen(const fs::path& file, std::string_view reason) {
    return "Saved store " + quoted(file) + " cannot be opened (" + std::string(reason) +
           "); keeping changes in memory for the recovery file";
}

std::string cannotStore(const fs::path& file, std::string_view reason) {
    return "Saved store " + quoted(file) + " cannot store changes (" + std::string(reason) +
           "); keeping them in memory until a write succeeds";
}

std::string damagedLog(const fs::path& file, std::string_view reason, const fs::path& copy) {
    return "Saved store " + quoted(file) + " has a damaged log (" + std::string(reason) + "); copied it to " +
           quoted(copy) + " and " + quoted(store_files::logOf(copy)) +
           " and kept what the log holds that can be read";
}

std::string damagedLogNotCopied(const fs::path& file, std::string_view reason, std::string_view error) {
    return "Saved store " + quoted(file) + " has a damaged log (" + std::string(reason) +
           ") and could not be copied aside (" + std::string(error) +
           "); kept what the log holds that can be read";
}

std::string rebuiltFromLog(const fs::path& file, const fs::path& copy, int pages) {
    return "Saved store " + quoted(file) +
           " is damaged (its main file is empty beside a log); copied it to " + quoted(copy) + " and " +
           quoted(store_files::logOf(copy)) + " and rebuilt it from its log (" + std::to_string(pages) +
           " pages)";
}

std::string notRebuiltFromLog(const fs::path& file, const fs::path& copy, std::string_view error) {
    return "Saved store " + quoted(file) +
           " is damaged (its main file is empty beside a log); copied it to " + quoted(copy) + " and " +
           quoted(store_files::logOf(copy)) + " and could not rebuild it from its log (" +
           std::string(error) + ")";
}

std::string mergedRecovery(const fs::path& file, const fs::path& recovery, int n) {
    return "Saved store " + quoted(file) + " merged " + std::to_string(n) +
           " changes from the recovery file " + quoted(recovery);
}

std::string damagedRecovery(const fs::path& file, std::string_view reason, const fs::path& movedTo) {
    return "Saved store " + quoted(file) + " has a damaged recovery file (" + std::string(reason) +
           "); moved it to " + quoted(movedTo);
}

std::string heldToRecovery(const fs::path& file, int n, const fs::path& recovery) {
    return "Saved store " + quoted(file) + " could not store " + std::to_string(n) +
           " changes; wrote them to " + quoted(recovery) + " for the next start";
}

std::string valuesNotSaved(const fs::path& file, int n, const fs::path& recovery, std::string_view error) {
    return "Saved store " + quoted(file) + " could not store " + std::to_string(n) +
           " changes nor write them to " + quoted(recovery) + " (" + std::string(error) + "); " +
           std::to_string(n) + " values were not saved";
}

std::string storingAgain(const fs::path& file) {
    return "Saved store " + quoted(file) + " is storing changes again";
}

std::string cannotSync(const fs::path& file, std::string_view reason) {
    return "Saved store " + quoted(file) + " cannot sync to disk (" + std::string(reason) +
           "); changes are stored but may not survive a power cut";
}

}  // namespace saved_store_messages

std::string_view storedTypeName(StoredType t) {
    switch (t) {
        case StoredType::Int:
            return "int";
        case StoredType::Float:
            return "float";
        case StoredType::Text:
            return "text";
    }
    return "text";
}

std::string formatStoredFloat(float v) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}

SavedStore::SavedStore() = default;

SavedStore::SavedStore(fs::path file, Options options) : file_(std::move(file)) {
    namespace msg = saved_store_messages;
    if (file_.empty()) return;
    checkFilePair();
    std::string reason;
    OpenOutcome outcome = openFile(options.vfsName, reason);
    if (outcome == OpenOutcome::Damaged) {
        closeFile();
        values_.clear();
        std::string moveError;
        const std::optional<fs::path> movedTo = store_files::moveAside(file_, moveError);
        if (!movedTo) {
            // Starting fresh here would write over the only copy of the player's progress.
            Log::error(msg::damagedNotMoved(file_, reason, moveError));
            mergeRecoveryFile();
            return;
        }
        Log::error(msg::damaged(file_, reason, *movedTo));
        outcome = openFile(options.vfsName, reason);
    }
    if (outcome == OpenOutcome::Opened) {
        mergeRecoveryFile();
        return;
    }
    closeFile();
    values_.clear();
    Log::error(msg::cannotOpen(file_, reason));
    // What an earlier session could not store is carried on to the next recovery file.
    mergeRecoveryFile();
}

SavedStore::~SavedStore() {
    close();
}

void SavedStore::checkFilePair() {
    namespace msg = saved_store_messages;
    const store_files::PairCheck check = store_files::checkPair(file_);
    if (check.verdict == store_files::PairCheck::Verdict::Sound) return;
    // Copies, not moves: what can be read of the pair stays in place to be opened.
    std::string error;
    const std::optional<fs::path> copy = store_files::copyAside(file_, error);
    if (!copy) {
        Log::error(msg::damagedLogNotCopied(file_, check.reason, error));
        return;
    }
    if (check.verdict == store_files::PairCheck::Verdict::DamagedLog) {
        Log::error(msg::damagedLog(file_, check.reason, *copy));
        return;
    }
    const std::optional<int> pages = store_files::rebuildFromLog(file_, error);
    Log::error(pages ? msg::rebuiltFromLog(file_, *copy, *pages)
                     : msg::notRebuiltFromLog(file_, *copy, error));
}

void SavedStore::mergeRecoveryFile() {
    namespace msg = saved_store_messages;
    const fs::path recovery = store_recovery::fileFor(file_);
    store_recovery::Reading reading = store_recovery::read(recovery);
    if (reading.state == store_recovery::Reading::State::Absent) return;
    if (reading.state == store_recovery::Reading::State::Damaged) {
        std::string error;
        const std::optional<fs::path> movedTo = store_files::moveAside(recovery, error);
        Log::error(movedTo ? msg::damagedRecovery(file_, reading.problem, *movedTo)
                           : msg::damagedRecovery(file_, reading.problem, recovery) +
                                 " (not moved: " + error + ")");
        return;
    }
    for (store_recovery::Change& change : reading.changes) {
        if (change.value) {
            values_.insert_or_assign(change.key, std::move(*change.value));
        } else {
            values_.erase(change.key);
        }
        pending_.insert(std::move(change.key));
    }
    Log::info(msg::mergedRecovery(file_, recovery, static_cast<int>(reading.changes.size())));
    mergedRecovery_ = recovery;
    if (db_) storePending();  // removes the recovery file once it is all stored
}

SavedStore::CloseReport SavedStore::close() {
    namespace msg = saved_store_messages;
    if (closed_) return *closed_;
    CloseReport report;
    // A last chance for changes held back by an outage. Without a file every change of the session
    // is held back.
    if (db_ && !pending_.empty()) storePending();
    if (!pending_.empty()) {
        std::vector<store_recovery::Change> changes;
        for (const std::string& key : pending_) {
            auto it = values_.find(key);
            changes.push_back({key, it == values_.end() ? std::nullopt : std::optional<Value>(it->second)});
        }
        report.held = static_cast<int>(changes.size());
        const fs::path recovery = store_recovery::fileFor(file_);
        const std::string error = store_recovery::write(recovery, changes);
        if (error.empty()) {
            report.recoveryFile = recovery;
            Log::error(msg::heldToRecovery(file_, report.held, recovery));
        } else {
            report.unsaved = report.held;
            Log::error(msg::valuesNotSaved(file_, report.held, recovery, error));
        }
    }
    closeFile();
    closed_ = report;
    return report;
}

void SavedStore::endBatch() {
    if (--batchDepth_ > 0) return;
    if (db_ && !pending_.empty()) storePending();
}

SavedStore::OpenOutcome SavedStore::openFile(const std::string& vfsName, std::string& reason) {
    auto failure = [&](int code) {
        reason = sqlite::errorText(db_.get());
        return isDamageCode(code) ? OpenOutcome::Damaged : OpenOutcome::Failed;
    };
    std::error_code ignored;  // a folder that cannot be made shows up as a failed open just below
    if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), ignored);

    sqlite3* raw = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(file_.c_str(), &raw, flags, vfsName.empty() ? nullptr : vfsName.c_str());
    db_.reset(raw);  // SQLite hands back a handle even when the open fails
    if (rc != SQLITE_OK) return failure(rc);
    sqlite3_busy_timeout(db_.get(), kBusyTimeoutMs);

    // Nothing may write to the file until it is known to be good, so that a damaged one is moved aside
    // as it was found. Closing would otherwise fold a WAL into it and delete the WAL.
    sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    {
        sqlite3_stmt* check = nullptr;
        rc = sqlite3_prepare_v2(db_.get(), "PRAGMA integrity_check(1)", -1, &check, nullptr);
        sqlite::Statement owned(check);
        if (rc != SQLITE_OK) return failure(rc);
        rc = sqlite3_step(check);
        if (rc != SQLITE_ROW) return failure(rc);
        const std::string verdict = columnText(check, 0);
        if (verdict != "ok") {
            reason = "integrity check: " + verdict;
            for (char& c : reason)
                if (c == '\n' || c == '\r') c = ' ';
            return OpenOutcome::Damaged;
        }
    }
    const OpenOutcome owned = checkOwner(reason);
    if (owned != OpenOutcome::Opened) return owned;
    const OpenOutcome loaded = loadValues(reason);
    if (loaded != OpenOutcome::Opened) return loaded;
    sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

    rc = sqlite3_exec(db_.get(), kSetupSql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failure(rc);
    if (markWanted_ && sqlite3_exec(db_.get(), kMarkSql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        // A disk that refuses the mark refuses the game's writes too; those say so. Marked next time.
        if (!sqlite3_get_autocommit(db_.get()))
            sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
    return prepareStatements(reason);
}

SavedStore::OpenOutcome SavedStore::checkOwner(std::string& reason) {
    auto failure = [&](int code) {
        reason = sqlite::errorText(db_.get());
        return isDamageCode(code) ? OpenOutcome::Damaged : OpenOutcome::Failed;
    };
    // One integer from a query, or the SQLite code that stopped it.
    auto queryInt = [&](const char* sql, int& out) {
        sqlite3_stmt* raw = nullptr;
        int rc = sqlite3_prepare_v2(db_.get(), sql, -1, &raw, nullptr);
        sqlite::Statement statement(raw);
        if (rc != SQLITE_OK) return rc;
        rc = sqlite3_step(raw);
        if (rc != SQLITE_ROW) return rc;
        out = sqlite3_column_int(raw, 0);
        return SQLITE_OK;
    };
    int applicationId = 0, version = 0, tables = 0, ourLayout = 0;
    int rc = queryInt("PRAGMA application_id", applicationId);
    if (rc == SQLITE_OK) rc = queryInt("PRAGMA user_version", version);
    // Everything the schema holds besides SQLite's own entries, and whether it is the store's one table.
    if (rc == SQLITE_OK)
        rc =
            queryInt("SELECT count(*) FROM sqlite_master WHERE name NOT LIKE 'sqlite!_%' ESCAPE '!'", tables);
    if (rc == SQLITE_OK)
        rc = queryInt(
            "SELECT group_concat(name, ',') = 'key,type,value' FROM "
            "(SELECT name FROM pragma_table_info('saved_values') ORDER BY cid)",
            ourLayout);
    if (rc != SQLITE_OK) return failure(rc);
    if (applicationId == kApplicationId) {
        if (version > kSchemaVersion) {
            reason = "written by a newer version of the game, layout " + std::to_string(version);
            return OpenOutcome::Damaged;
        }
        markWanted_ = version < kSchemaVersion;
        return OpenOutcome::Opened;
    }
    // Unmarked: a new file, or a store of an earlier release, which carried no mark.
    const bool unmarkedOurs =
        applicationId == 0 && version == 0 && (tables == 0 || (tables == 1 && ourLayout == 1));
    if (!unmarkedOurs) {
        char id[16];
        std::snprintf(id, sizeof id, "%08x", static_cast<unsigned>(applicationId));
        reason = "another program's database, application id " + std::string(id);
        return OpenOutcome::Damaged;
    }
    markWanted_ = true;
    return OpenOutcome::Opened;
}

SavedStore::OpenOutcome SavedStore::prepareStatements(std::string& reason) {
    struct Wanted {
        sqlite::Statement& statement;
        const char* sql;
    };
    const Wanted wanted[] = {
        {upsert_, "INSERT OR REPLACE INTO saved_values (key, type, value) VALUES (?1, ?2, ?3)"},
        {erase_, "DELETE FROM saved_values WHERE key = ?1"},
        {begin_, "BEGIN IMMEDIATE"},
        {commit_, "COMMIT"},
        {rollback_, "ROLLBACK"},
    };
    for (const Wanted& w : wanted) {
        sqlite3_stmt* raw = nullptr;
        const int rc = sqlite3_prepare_v3(db_.get(), w.sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        w.statement.reset(raw);
        if (rc != SQLITE_OK) {
            reason = sqlite::errorText(db_.get());
            return isDamageCode(rc) ? OpenOutcome::Damaged : OpenOutcome::Failed;
        }
    }
    return OpenOutcome::Opened;
}

SavedStore::OpenOutcome SavedStore::loadValues(std::string& reason) {
    auto failure = [&](int code) {
        reason = sqlite::errorText(db_.get());
        return isDamageCode(code) ? OpenOutcome::Damaged : OpenOutcome::Failed;
    };
    // A new file has no table yet; anything else under the name is not a saved store.
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db_.get(), "SELECT type FROM sqlite_master WHERE name = 'saved_values'", -1,
                                &raw, nullptr);
    sqlite::Statement schema(raw);
    if (rc != SQLITE_OK) return failure(rc);
    rc = sqlite3_step(raw);
    if (rc == SQLITE_DONE) return OpenOutcome::Opened;
    if (rc != SQLITE_ROW) return failure(rc);
    if (columnText(raw, 0) != "table") {
        reason = "\"saved_values\" is not a table";
        return OpenOutcome::Damaged;
    }
    schema.reset();

    rc = sqlite3_prepare_v2(db_.get(), "SELECT key, type, value FROM saved_values", -1, &raw, nullptr);
    sqlite::Statement select(raw);
    // A plain SQL error here is a table laid out by something other than the game.
    if (rc == SQLITE_ERROR) {
        reason = sqlite::errorText(db_.get());
        return OpenOutcome::Damaged;
    }
    if (rc != SQLITE_OK) return failure(rc);
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        std::string key = columnText(raw, 0);
        const std::string type = columnText(raw, 1);
        std::optional<Value> value = decodeValue(type, raw, 2);
        if (!value) {
            reason = "unreadable value under key \"" + key + "\"";
            return OpenOutcome::Damaged;
        }
        values_.insert_or_assign(std::move(key), std::move(*value));
    }
    return rc == SQLITE_DONE ? OpenOutcome::Opened : failure(rc);
}

void SavedStore::closeFile() {
    for (sqlite::Statement* s : {&upsert_, &erase_, &begin_, &commit_, &rollback_}) s->reset();
    // Closing the last connection also folds the WAL back into the file.
    db_.reset();
    pending_.clear();
}

int SavedStore::getInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

float SavedStore::getFloat(std::string_view key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string SavedStore::getString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(defaultValue);
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(defaultValue);
}

bool SavedStore::hasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void SavedStore::setInt(std::string_view key, int value) {
    put(key, Value(value));
}

void SavedStore::setFloat(std::string_view key, float value) {
    put(key, Value(value));
}

void SavedStore::setString(std::string_view key, std::string_view value) {
    put(key, Value(std::in_place_type<std::string>, value));
}

void SavedStore::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    // A key neither in memory nor waiting to be stored is not in the file either.
    const bool inFile = it != values_.end() || pending_.find(key) != pending_.end();
    if (it != values_.end()) values_.erase(it);
    if (inFile) store(key);
    notify(key, nullptr);
}

void SavedStore::put(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        it = values_.emplace(std::string(key), std::move(value)).first;
    } else {
        it->second = std::move(value);
    }
    store(key);
    notify(key, &it->second);
}

void SavedStore::store(std::string_view key) {
    if (!db_) {
        // A store with a file it could not open keeps what the file would hold for the recovery file.
        if (!file_.empty()) pending_.emplace(key);
        return;
    }
    if (batchDepth_ > 0) {
        pending_.emplace(key);
        return;
    }
    if (pending_.empty()) {
        std::string reason;
        // A single statement outside BEGIN is its own committed transaction.
        if (writeKey(key, reason) == SQLITE_DONE) {
            noteWriteSuccess();
            return;
        }
        pending_.emplace(key);
        noteWriteFailure(reason);
        return;
    }
    pending_.emplace(key);
    storePending();
}

int SavedStore::writeKey(std::string_view key, std::string& reason) {
    auto it = values_.find(key);
    sqlite3_stmt* statement = it == values_.end() ? erase_.get() : upsert_.get();
    sqlite::ResetOnExit reset(statement);
    int rc = bindText(statement, 1, key);
    if (rc == SQLITE_OK && it != values_.end()) {
        const Value& value = it->second;
        const std::string_view type = storedTypeName(typeOf(value));
        rc = bindText(statement, 2, type);
        if (rc == SQLITE_OK) {
            if (const int* i = std::get_if<int>(&value)) {
                rc = sqlite3_bind_int(statement, 3, *i);
            } else if (const float* f = std::get_if<float>(&value)) {
                rc = sqlite3_bind_double(statement, 3, static_cast<double>(*f));
            } else {
                rc = bindText(statement, 3, std::get<std::string>(value));
            }
        }
    }
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE) reason = sqlite::errorText(db_.get());
    return rc;
}

bool SavedStore::storePending() {
    std::string reason;
    auto run = [&](sqlite3_stmt* statement) {
        sqlite::ResetOnExit reset(statement);
        const int rc = sqlite3_step(statement);
        if (rc != SQLITE_DONE) reason = sqlite::errorText(db_.get());
        return rc == SQLITE_DONE;
    };
    // All held-back changes land together or not at all.
    bool ok = run(begin_.get());
    for (auto it = pending_.begin(); ok && it != pending_.end(); ++it)
        ok = writeKey(*it, reason) == SQLITE_DONE;
    ok = ok && run(commit_.get());
    if (!ok) {
        // Some failures roll the transaction back by themselves; end it if it is still open.
        if (!sqlite3_get_autocommit(db_.get())) {
            sqlite::ResetOnExit reset(rollback_.get());
            sqlite3_step(rollback_.get());
        }
        noteWriteFailure(reason);
        return false;
    }
    pending_.clear();
    noteWriteSuccess();
    if (!mergedRecovery_.empty()) {
        std::error_code ignored;  // a file left over is merged again, to the same values
        fs::remove(mergedRecovery_, ignored);
        mergedRecovery_.clear();
    }
    return true;
}

void SavedStore::noteWriteFailure(const std::string& reason) {
    // One line per outage: a full disk must not flood the log with a line per write.
    if (writeFailing_) return;
    writeFailing_ = true;
    Log::error(saved_store_messages::cannotStore(file_, reason));
}

void SavedStore::noteWriteSuccess() {
    if (!writeFailing_) return;
    writeFailing_ = false;
    Log::info(saved_store_messages::storingAgain(file_));
}

void SavedStore::flush() {
    ++flushRequests_;
    if (!db_) return;
    if (!pending_.empty() && !storePending()) return;  // the outage is already in the log
    // A full checkpoint fsyncs the WAL, copies it into the file and fsyncs the file.
    const int rc = sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        syncFailing_ = false;
        return;
    }
    if (syncFailing_) return;
    syncFailing_ = true;
    Log::error(saved_store_messages::cannotSync(file_, sqlite::errorText(db_.get())));
}

std::vector<StoredEntry> SavedStore::entries() const {
    std::vector<StoredEntry> out;
    out.reserve(values_.size());
    // std::map over std::string orders keys as unsigned bytes, which is the order promised.
    for (const auto& [key, value] : values_) out.push_back({key, typeOf(value), valueText(value)});
    return out;
}

const fs::path& SavedStore::file() const {
    return file_;
}

void SavedStore::setWriteObserver(WriteObserver observer) {
    observer_ = std::move(observer);
}

void SavedStore::notify(std::string_view key, const Value* value) {
    if (!observer_) return;
    const StoredType type = value ? typeOf(*value) : StoredType::Text;
    const std::string text = value ? valueText(*value) : std::string();
    // A copy, so that an observer may replace itself while it runs.
    const WriteObserver observer = observer_;
    observer(key, type, text, value == nullptr);
}

}  // namespace engine
