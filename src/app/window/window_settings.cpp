/*
 * Reads the window and input settings from a chain of JSON files and writes the window's part back
 * to the player's own. readFrontEndSettings passes one FrontEndSettings through all the files;
 * each reader changes its value only when the key is present and valid, so whatever an earlier
 * file or the default gave survives a missing or bad one. rememberWindowPrefs reads the player's
 * file again before changing it, which is how the sections it does not know are kept.
 */
#include "app/window/window_settings.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>

#include "app/window/scene_target.h"
#include "engine/log.h"

namespace app::window {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

void problem(const fs::path& file, const std::string& key, const std::string& what) {
    engine::Log::error("Settings \"" + file.string() + "\": \"" + key + "\" " + what);
}

// Leaves `out` alone unless the value fits, which is why the message can name it as the value in
// use. A width of 100 is below 160, so 1280 stays; 1280.0 is refused too, as JSON holds it as a
// float.
void readInt(const json& section, const char* name, int low, int high, const fs::path& file, int& out) {
    auto it = section.find(name);
    if (it == section.end()) return;
    // The range is checked in long long before the value is narrowed: 4294968576 cut to 32 bits
    // would pass as 1280.
    if (!it->is_number_integer() || it->get<long long>() < low || it->get<long long>() > high) {
        problem(file, std::string("window.") + name,
                "must be a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
                    ", found " + it->dump() + "; using " + std::to_string(out));
        return;
    }
    out = it->get<int>();
}

void readBool(const json& section, const char* name, const fs::path& file, bool& out) {
    auto it = section.find(name);
    if (it == section.end()) return;
    if (!it->is_boolean()) {
        problem(file, std::string("window.") + name,
                "must be true or false, found " + it->dump() + "; using " + (out ? "true" : "false"));
        return;
    }
    out = it->get<bool>();
}

// An empty `out` means that no file has chosen and the quality level decides. A JSON null is
// refused like other non-numbers, so a later file can replace an earlier choice but not clear it.
void readScale(const json& section, const char* name, const fs::path& file, std::optional<float>& out) {
    auto it = section.find(name);
    if (it == section.end()) return;
    if (!it->is_number() || it->get<double>() < kMinRenderScale || it->get<double>() > kMaxRenderScale) {
        // The range is spelled out in the text, so it has to be changed together with the two
        // constants.
        problem(file, std::string("window.") + name,
                "must be a number from 0.25 to 1, found " + it->dump() + "; using " +
                    (out ? std::to_string(*out) : std::string("the quality level's own")));
        return;
    }
    out = it->get<float>();
}

void readOptionalBool(const json& section, const char* name, const fs::path& file, std::optional<bool>& out) {
    auto it = section.find(name);
    if (it == section.end()) return;
    if (!it->is_boolean()) {
        problem(file, std::string("window.") + name,
                "must be true or false, found " + it->dump() + "; using " +
                    (out ? (*out ? "true" : "false") : "the quality level's own"));
        return;
    }
    out = it->get<bool>();
}

// The document in `file`, or nothing (with one line) when it cannot be read.
std::optional<json> readDocument(const fs::path& file) {
    std::ifstream in(file);
    // A file that cannot be opened is passed over without a line, since not every settings file
    // need exist.
    if (!in) return std::nullopt;
    // With exceptions turned off, a syntax error comes back as a discarded value.
    json doc = json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Log::error("Settings \"" + file.string() + "\" is not a JSON object; its window and input " +
                           "settings are ignored");
        return std::nullopt;
    }
    return doc;
}

}  // namespace

fs::path userSettingsFile() {
    // A variable that is set but empty counts as unset; otherwise the path would become relative
    // to the current folder.
    if (const char* v = std::getenv("XDG_CONFIG_HOME"); v && *v)
        return fs::path(v) / "coachline" / "settings.json";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".config" / "coachline" / "settings.json";
    return fs::current_path() / ".coachline" / "settings.json";
}

std::vector<fs::path> settingsFiles(const fs::path& assetDir, const fs::path* commandLineFile) {
    std::vector<fs::path> files{assetDir / "settings.json", userSettingsFile()};
    if (commandLineFile) files.push_back(*commandLineFile);
    return files;
}

FrontEndSettings readFrontEndSettings(const std::vector<fs::path>& files) {
    FrontEndSettings s;
    for (const fs::path& file : files) {
        auto doc = readDocument(file);
        if (!doc) continue;
        if (auto w = doc->find("window"); w != doc->end()) {
            if (!w->is_object()) {
                // Only this section is skipped; the file's input section is still applied.
                problem(file, "window", "must be an object; the window keeps its size");
            } else {
                readInt(*w, "width", 160, 16384, file, s.window.width);
                readInt(*w, "height", 120, 16384, file, s.window.height);
                readBool(*w, "fullscreen", file, s.window.fullscreen);
                readBool(*w, "vsync", file, s.window.vsync);
                readScale(*w, "renderScale", file, s.window.renderScale);
                readOptionalBool(*w, "antiAliasing", file, s.window.antiAliasing);
            }
        }
        if (auto in = doc->find("input"); in != doc->end()) s.input.apply(*in, file.string());
    }
    return s;
}

bool rememberWindowPrefs(const fs::path& userFile, const WindowPrefs& prefs) {
    json doc = json::object();
    std::error_code ec;
    // With no file yet, the document stays an empty object and the file is made below.
    if (fs::exists(userFile, ec)) {
        std::ifstream in(userFile);
        doc = json::parse(in, nullptr, false);
        if (doc.is_discarded() || !doc.is_object()) {
            engine::Log::error("Settings \"" + userFile.string() +
                               "\" is not a JSON object; the window size is not remembered");
            return false;
        }
    }
    // The keys the window changes as it runs; the player's others in the section stay.
    json& window = doc["window"];
    // Indexing a missing key adds a null, so this covers both a new section and one of the wrong
    // type.
    if (!window.is_object()) window = json::object();
    // The render scale and anti-aliasing in `prefs` are not written; the file keeps its own values
    // for them.
    window["width"] = prefs.width;
    window["height"] = prefs.height;
    window["fullscreen"] = prefs.fullscreen;
    window["vsync"] = prefs.vsync;
    // If the folder cannot be made, opening the file below fails and that is what gets reported.
    fs::create_directories(userFile.parent_path(), ec);
    // Written aside and moved over the old file, so a crash mid-write leaves the old one whole.
    fs::path temp = userFile;
    // The temporary file sits in the same folder, because a rename cannot cross file systems.
    temp += ".new";
    {
        // The block closes the stream before the file is renamed.
        std::ofstream out(temp, std::ios::trunc);
        out << doc.dump(2) << '\n';
        // Flushing here brings out a write error, such as a full disk, while the old file is still
        // in place.
        if (!out.flush()) {
            engine::Log::error("Settings \"" + userFile.string() +
                               "\" cannot be written; the window size is " + "not remembered");
            fs::remove(temp, ec);
            return false;
        }
    }
    fs::rename(temp, userFile, ec);
    if (ec) {
        engine::Log::error("Settings \"" + userFile.string() + "\" cannot be replaced (" + ec.message() +
                           "); the window size is not remembered");
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace app::window
