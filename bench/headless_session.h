#pragma once

// One headless game session for a benchmark, started as the game starts one, with its saves in a
// temporary folder of its own that is removed before and after.

#include <filesystem>
#include <memory>
#include <string>

#include "app/options.h"
#include "app/session.h"
#include "engine/log.h"

namespace bench {

struct HeadlessSession {
    std::filesystem::path data;
    std::unique_ptr<app::GameSession> session;
    explicit HeadlessSession(const std::string& folderName)
        : data(std::filesystem::temp_directory_path() / folderName) {
        engine::Log::setTerminalEnabled(false);
        std::filesystem::remove_all(data);
        app::Options options;
        options.headless = true;
        options.dataDir = data;
        session = std::make_unique<app::GameSession>(options);
    }
    ~HeadlessSession() {
        session.reset();
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }
};

}  // namespace bench
