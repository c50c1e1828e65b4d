#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "app/window/input_bindings.h"

namespace app::window {

// What the window remembers between runs: the "window" section of the settings.
struct WindowPrefs {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    // Over the quality list's own picks where set: the scene's share of the window's pixels
    // (each way, 0.25 to 1) and whether its edges are smoothed.
    std::optional<float> renderScale;
    std::optional<bool> antiAliasing;
    friend bool operator==(const WindowPrefs&, const WindowPrefs&) = default;
};

struct FrontEndSettings {
    WindowPrefs window;
    InputBindings input;
};

// The settings documents in the order they apply: the game's defaults
// (assets/settings.json), the player's file, then --settings FILE.
std::vector<std::filesystem::path> settingsFiles(const std::filesystem::path& assetDir,
                                                 const std::filesystem::path* commandLineFile);
// The player's own settings file: $XDG_CONFIG_HOME/coachline/settings.json.
std::filesystem::path userSettingsFile();

// Reads the "window" and "input" sections of each file that exists, later
// files overriding earlier ones. A file that does not parse, or a bad value,
// gives one line naming the file and the key, and the default stays.
FrontEndSettings readFrontEndSettings(const std::vector<std::filesystem::path>& files);

// Writes `prefs` as the "window" section of the player's settings file,
// keeping every other section as it was. A file that does not parse is left
// alone (with one line saying so) rather than overwritten.
bool rememberWindowPrefs(const std::filesystem::path& userFile, const WindowPrefs& prefs);

}  // namespace app::window
