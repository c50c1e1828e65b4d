/*
 * Handles files as raw bytes or as SQLite databases, opening the file anew on each call. No state
 * is kept between calls, so the file on disk is all that links them. A file that can't be opened
 * reads as an empty string.
 */
#include "support/store_files.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <random>

#include "engine/sqlite_handle.h"

namespace testing_support {

namespace fs = std::filesystem;

std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string randomBytes(size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(size, '\0');
    // Keeps the low 8 bits of each draw, so the same seed and size give the same bytes again.
    for (char& c : bytes) c = static_cast<char>(rng() & 0xff);
    return bytes;
}

std::map<std::string, std::string> filesStartingWith(const fs::path& folder, const std::string& prefix) {
    std::map<std::string, std::string> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // Searching back from position 0 can match only at the start of the name.
        if (name.rfind(prefix, 0) == 0) found[name] = readBytes(entry.path());
    }
    return found;
}

bool runSql(const fs::path& file, const std::string& sql) {
    sqlite3* raw = nullptr;
    sqlite3_open(file.c_str(), &raw);
    engine::sqlite::Database db(raw);
    const int rc = sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr);
    EXPECT_EQ(rc, SQLITE_OK) << sqlite3_errmsg(raw);
    return rc == SQLITE_OK;
}

long long queryInt(const fs::path& file, const std::string& sql) {
    sqlite3* raw = nullptr;
    sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    engine::sqlite::Database db(raw);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(raw, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) return -1;
    // Declared after db, so destroyed before it: sqlite3_close refuses a connection with
    // unfinalized statements.
    engine::sqlite::Statement owned(statement);
    // A NULL column reads as 0; -1 means no row.
    return sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
}

}  // namespace testing_support
