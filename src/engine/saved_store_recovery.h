#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/saved_store.h"

// The recovery file: changes a saved store could not store by the time it closed, written beside it
// and merged into it at the next open. A plain text file, so that it can still be written where SQLite
// cannot write its own files any more: a header line, one line per change (keys and values in hex, so
// that any byte is safe), and an end line with the count, so that a cut file is known as such.
namespace engine::store_recovery {

struct Change {
    std::string key;
    std::optional<StoredValue> value;  // nothing: the key was deleted
};

std::filesystem::path fileFor(const std::filesystem::path& store);  // "<store>.recovery"

// Writes a new file and renames it over the old one. Empty on success, else why not.
std::string write(const std::filesystem::path& file, const std::vector<Change>& changes);

struct Reading {
    enum class State { Absent, Read, Damaged };
    State state = State::Absent;
    std::vector<Change> changes;
    std::string problem;  // when damaged
};
Reading read(const std::filesystem::path& file);

}  // namespace engine::store_recovery
