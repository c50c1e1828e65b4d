#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// The readers of outside text, each behind one function that takes any bytes.
// The fuzzing harnesses call them, and the test suite feeds them every file of
// the corpora kept in fuzz/corpus/, so a crash once found stays found.
namespace fuzz {

using Entry = void (*)(const std::uint8_t* data, std::size_t size);

struct Target {
    std::string_view name;  // also the corpus folder's name
    Entry entry;
};

void settingsDocument(const std::uint8_t* data, std::size_t size);
void remoteValues(const std::uint8_t* data, std::size_t size);
void sceneFile(const std::uint8_t* data, std::size_t size);
void script(const std::uint8_t* data, std::size_t size);
void notificationSchedule(const std::uint8_t* data, std::size_t size);
// The first four bytes (little end first) say how many of the rest are the
// database; the bytes after those are its write-ahead log.
void storeOpen(const std::uint8_t* data, std::size_t size);

const std::vector<Target>& targets();

}  // namespace fuzz
