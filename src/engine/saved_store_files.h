#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

// The files of a saved store on disk, looked at before SQLite opens them: the main file and its
// write-ahead log ("-wal"), which SQLite would otherwise trust or drop without a word.
namespace engine::store_files {

struct PairCheck {
    enum class Verdict {
        Sound,                // nothing to say: open as it is
        DamagedLog,           // the log holds frames SQLite would drop; the readable part is kept
        EmptyStoreBesideLog,  // a 0-byte main file whose log SQLite would delete; rebuild it from the log
    };
    Verdict verdict = Verdict::Sound;
    std::string reason;  // for the log line; empty when sound
};

// Reads only. A main file that is not a database at all is left to SQLite's own checks.
PairCheck checkPair(const std::filesystem::path& file);

// Writes the latest committed copy of every page the log holds into the (empty) main file and removes
// the log. Returns the number of pages written, or nothing with `error` set.
std::optional<int> rebuildFromLog(const std::filesystem::path& file, std::string& error);

// `<file>.damaged-YYYYMMDD-HHMMSS[-N]`, a name that neither it nor any companion of it has yet.
// Moving takes the file and its companions there; copying leaves them in place. Returns the new name of
// the main file, or nothing with `error` set.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file, std::string& error);
std::optional<std::filesystem::path> copyAside(const std::filesystem::path& file, std::string& error);

inline std::filesystem::path logOf(const std::filesystem::path& file) {
    return file.string() + "-wal";
}

}  // namespace engine::store_files
