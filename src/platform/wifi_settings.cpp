/*
 * Turns an intent action into a started desktop program and reports the outcome as text, empty for
 * success. Each request is counted and transcribed before the checks, so a refused one leaves a
 * trace too. The checks run in order: the configured error, the action, the launching switch, and
 * last the search for a program.
 */
#include "platform/wifi_settings.h"

#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "platform/desktop_programs.h"
#include "platform/url_opener.h"

namespace platform {

namespace {
void transcribe(const std::string& text) {
    if (auto* e = engine::Engine::tryCurrent()) e->transcript().add("intent", text);
}

struct SettingsProgram {
    const char* program;
    std::vector<std::string> args;
};
}  // namespace

std::string WifiSettingsOpener::startActivity(std::string_view action) {
    ++requests_;
    const std::string name(action);
    transcribe("start activity " + name);
    if (!settings_.openError.empty()) return settings_.openError;
    if (action != kWifiSettingsAction) return "No Activity found to handle Intent { act=" + name + " }";
    if (!UrlOpener::launching()) {
        engine::Log::info("Wi-Fi settings requested (no desktop to open them on)");
        return {};
    }
    const SettingsProgram programs[] = {
        {"gnome-control-center", {"wifi"}},
        {"nm-connection-editor", {}},
        {"systemsettings", {"kcm_networkmanagement"}},
    };
    std::string tried;
    // The first program found on the path decides: if it fails to start, its problem is returned
    // and the later ones are not tried.
    for (const auto& p : programs) {
        tried += (tried.empty() ? "" : ", ") + std::string(p.program);
        auto path = desktop::findOnPath(p.program);
        if (!path) continue;
        std::string problem = desktop::start(*path, p.args);
        if (!problem.empty()) return problem;
        engine::Log::info("Wi-Fi settings opened with " + std::string(p.program));
        return {};
    }
    return "no network settings program found (tried " + tried + ")";
}

}  // namespace platform
