#pragma once

#include <sqlite3.h>

#include <memory>
#include <string>

namespace engine::sqlite {

// close_v2 rather than close: it cannot fail on a statement that is still alive somewhere.
struct CloseDatabase {
    void operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }
};
struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const noexcept { sqlite3_finalize(statement); }
};

// Owning handles: a connection closes and a statement finalizes when its handle goes.
using Database = std::unique_ptr<sqlite3, CloseDatabase>;
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// Leaves a reused statement reset and unbound when a use of it ends, however it ends, so that it
// never holds a read lock or points at a caller's buffer afterwards.
class ResetOnExit {
  public:
    explicit ResetOnExit(sqlite3_stmt* statement) : statement_(statement) {}
    ~ResetOnExit() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

  private:
    sqlite3_stmt* statement_;
};

// The connection's last error as one line of text, fit for a log line.
inline std::string errorText(sqlite3* db) {
    std::string text = db ? sqlite3_errmsg(db) : "out of memory";
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

}  // namespace engine::sqlite
