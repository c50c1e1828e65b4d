#include "engine/saved_store.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/log.h"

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

// The companions SQLite keeps beside a database; a damaged file is moved aside with all of them, since
// a leftover log would otherwise be replayed into the fresh store.
constexpr std::array<const char*, 3> kCompanionSuffixes = {"-wal", "-shm", "-journal"};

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

bool pathTaken(const fs::path& path) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(path, ec);
    // Anything but a clear "not there" counts as taken: the move must never replace a file.
    return !(fs::status_known(status) && status.type() == fs::file_type::not_found);
}

// 0 or an errno value. Never replaces an existing file, even against a racing writer.
int renameNoReplace(const fs::path& from, const fs::path& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    const int error = errno;
    if (error != EINVAL && error != ENOSYS) return error;
    // The filesystem has no no-replace rename; the check right before is the best left.
    if (pathTaken(to)) return EEXIST;
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

std::string timestampNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    const size_t size = std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
    return std::string(buffer, size);
}

// Moves the file and its companions to `<file>.damaged-YYYYMMDD-HHMMSS[-N]`, a name none of them
// has yet. Returns the new name of the file, or nothing with `error` set.
std::optional<fs::path> moveAside(const fs::path& file, std::string& error) {
    const std::string base = file.string() + ".damaged-" + timestampNow();
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const fs::path target = attempt == 0 ? base : base + "-" + std::to_string(attempt);
        bool taken = pathTaken(target);
        for (const char* suffix : kCompanionSuffixes) taken = taken || pathTaken(target.string() + suffix);
        if (taken) continue;

        int result = pathTaken(file) ? renameNoReplace(file, target) : 0;
        if (result == EEXIST) continue;  // someone took the name just now
        for (size_t i = 0; result == 0 && i < kCompanionSuffixes.size(); ++i) {
            const fs::path companion = file.string() + kCompanionSuffixes[i];
            if (pathTaken(companion))
                result = renameNoReplace(companion, target.string() + kCompanionSuffixes[i]);
        }
        if (result != 0) {
            error = std::generic_category().message(result);
            return std::nullopt;
        }
        return target;
    }
    error = "no free name to move it to";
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
           "); progress will not be saved this session";
}

std::string cannotOpen(const fs::path& file, std::string_view reason) {
    return "Saved store " + quoted(file) + " cannot be opened (" + std::string(reason) +
           "); progress will not be saved this session";
}

std::string cannotStore(const fs::path& file, std::string_view reason) {
    return "Saved store " + quoted(file) + " cannot store changes (" + std::string(reason) +
           "); keeping them in memory until a write succeeds";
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
    std::string reason;
    OpenOutcome outcome = openFile(options.vfsName, reason);
    if (outcome == OpenOutcome::Damaged) {
        closeFile();
        values_.clear();
        std::string moveError;
        const std::optional<fs::path> movedTo = moveAside(file_, moveError);
        if (!movedTo) {
            // Starting fresh here would write over the only copy of the player's progress.
            Log::error(msg::damagedNotMoved(file_, reason, moveError));
            return;
        }
        Log::error(msg::damaged(file_, reason, *movedTo));
        outcome = openFile(options.vfsName, reason);
    }
    if (outcome == OpenOutcome::Opened) return;
    closeFile();
    values_.clear();
    Log::error(msg::cannotOpen(file_, reason));
}

SavedStore::~SavedStore() {
    // A last chance for changes held back by an outage.
    if (db_ && !pending_.empty()) storePending();
    closeFile();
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
    const OpenOutcome loaded = loadValues(reason);
    if (loaded != OpenOutcome::Opened) return loaded;
    sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

    rc = sqlite3_exec(db_.get(), kSetupSql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failure(rc);
    return prepareStatements(reason);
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
    if (!db_) return;  // memory-only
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
