/*
 * Runs the game's readers of outside text on arbitrary bytes, one entry function per reader, and
 * lists the entries by name in a table. Each entry first turns off the terminal log, then hands
 * the reader a copy of the bytes and drops the result. Most of them work purely in memory;
 * storeOpen works on files in a folder that belongs to this process and is emptied on each call,
 * so one input does not affect the next.
 */
#include "fuzz_entries.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#ifndef COACHLINE_FUZZ_ENGINE_ONLY
#include "app/components.h"
#endif
#include "app/script.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/saved_store.h"
#include "engine/scene.h"
#include "engine/scene_loader.h"
#include "platform/notification_schedule.h"
#include "platform/remote_server_file.h"
#include "platform/settings.h"

namespace fuzz {

namespace {

std::string text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Every reader reports its problems in the log; a run of millions keeps the terminal quiet.
void quiet() {
    // The static's initializer runs on the first call, so every entry can call this without
    // repeating the work.
    static const bool done = [] {
        engine::Log::setTerminalEnabled(false);
        return true;
    }();
    (void)done;
}

// A folder of this process's own, emptied before each store is written into it and removed at exit.
class StoreFolder {
  public:
    // The process id in the name keeps runs side by side from emptying each other's folder.
    StoreFolder()
        : path_(std::filesystem::temp_directory_path() /
                ("coachline-fuzz-store-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(path_);
    }
    ~StoreFolder() {
        // The error_code overload reports a failed removal without throwing, which matters in a
        // destructor that runs at exit.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would remove the folder while the other object still names it.
    StoreFolder(const StoreFolder&) = delete;
    StoreFolder& operator=(const StoreFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// Built on first use, so a run that opens no store makes no folder.
const std::filesystem::path& storeFolder() {
    static const StoreFolder folder;
    return folder.path();
}

// The stream closes on return, so the bytes are handed to the system before a store opens the
// file. A size of 0 leaves an empty file.
void write(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

void settingsDocument(const std::uint8_t* data, std::size_t size) {
    quiet();
    platform::Settings settings;
    platform::applySettingsText(settings, text(data, size), "settings.json");
}

void remoteValues(const std::uint8_t* data, std::size_t size) {
    quiet();
    if (auto server = platform::readRemoteServerText(text(data, size), "server.json")) {
        // Asks one step outside the list at both ends: with two fetches, i takes -1, 0, 1 and 2.
        for (int i = -1; i <= static_cast<int>(server->fetches.size()); ++i) (void)server->outcomeOfFetch(i);
    }
}

void sceneFile(const std::uint8_t* data, std::size_t size) {
    quiet();
    // Scene files name components, and components look for the running engine.
#ifndef COACHLINE_FUZZ_ENGINE_ONLY
    app::registerAllComponents();
#endif
    std::unique_ptr<engine::Engine> own;
    // An engine is made here only when none is running. It is declared before the scene, so the
    // scene is destroyed first.
    if (!engine::Engine::tryCurrent()) own = std::make_unique<engine::Engine>();
    engine::Scene scene("Fuzzed", 99);
    engine::SceneLoader::populateFromText(scene, text(data, size), "fuzzed.json", {true});
}

void script(const std::uint8_t* data, std::size_t size) {
    quiet();
    app::Script parsed;
    (void)parsed.parse(text(data, size));
}

void notificationSchedule(const std::uint8_t* data, std::size_t size) {
    quiet();
    platform::ScheduleFile read = platform::readScheduleText(text(data, size));
    if (read.state == platform::ScheduleFile::State::Read) {
        // What was read is written back and listed, as the game does.
        (void)read.schedule.toJson();
        (void)read.schedule.listing();
    }
}

void storeOpen(const std::uint8_t* data, std::size_t size) {
    quiet();
    std::uint32_t databaseSize = 0;
    // Splits off the length prefix: bytes 3, 0, 0, 0 and then ten more give a database of 3 bytes
    // and a log of 7. Input shorter than four bytes becomes an empty database without a log.
    if (size >= 4) {
        databaseSize = static_cast<std::uint32_t>(data[0]) | static_cast<std::uint32_t>(data[1]) << 8 |
                       static_cast<std::uint32_t>(data[2]) << 16 | static_cast<std::uint32_t>(data[3]) << 24;
        data += 4;
        size -= 4;
    } else {
        size = 0;
    }
    // A prefix larger than the rest is cut down, so a claim of 1000 with 10 bytes left makes all
    // 10 the database.
    if (databaseSize > size) databaseSize = static_cast<std::uint32_t>(size);

    const std::filesystem::path& folder = storeFolder();
    // Files left by the previous input would make a result depend on the order of inputs.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        std::filesystem::remove_all(entry.path(), ec);
    const std::filesystem::path file = folder / "progress.db";
    write(file, data, databaseSize);
    if (size > databaseSize) write(folder / "progress.db-wal", data + databaseSize, size - databaseSize);
    {
        // The inner scope destroys this store before the file is opened again, so the second store
        // starts from what is on disk.
        engine::SavedStore store(file);
        for (const auto& entry : store.entries()) (void)store.getString(entry.key);
        store.setInt("fuzz", store.getInt("fuzz") + 1);
        store.flush();
    }
    engine::SavedStore reopened(file);
    (void)reopened.getInt("fuzz");
}

const std::vector<Target>& targets() {
    static const std::vector<Target> all{
        {"settings", settingsDocument},
        {"remote_values", remoteValues},
        {"scene", sceneFile},
        {"script", script},
        {"notification_schedule", notificationSchedule},
        {"store_open", storeOpen},
    };
    return all;
}

}  // namespace fuzz
