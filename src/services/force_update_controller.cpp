/*
 * Reads the running build's version on waking, compares it with the authored latestVersion on
 * start, and then shows or hides the update panel. Showing the panel also sets the time scale to
 * 0. The panel's button opens the store address held in settings.
 */
#include "services/force_update_controller.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "platform/settings.h"
#include "platform/url_opener.h"
#include "services/version_number.h"

using services::VersionNumber;

void ForceUpdateController::awake() {
    currentVersion = engine::Engine::current().device().applicationVersion();
}

// Gives the two raw strings, so the log shows what was compared even when one of them did not
// parse.
std::string ForceUpdateController::versions() const {
    return "Current: " + currentVersion + ", Latest: " + latestVersion;
}

void ForceUpdateController::start() {
    engine::Log::info(versions());
    auto current = VersionNumber::parse(currentVersion);
    auto latest = VersionNumber::parse(latestVersion);
    // Both texts must have parsed before either value is read. The comparison is strict, so a
    // build equal to or newer than latestVersion gets no panel.
    if (current && latest && *latest > *current) {
        ShowUpdatePanel();
        return;
    }
    // A version that cannot be parsed counts as no update: it is logged and the game goes on
    // unblocked.
    if (!current || !latest) engine::Log::error("Could not parse versions. " + versions());
    ClosePanel();
}

void ForceUpdateController::ShowUpdatePanel() {
    if (!mainPanelObject) {
        // Pausing with no panel would leave the player no way on.
        engine::Log::error("ForceUpdateController.mainPanelObject is not set; the update panel is skipped");
        return;
    }
    mainPanelObject.show();
    engine::Engine::current().clock().setTimeScale(0);
    engine::Log::info("Update Available! " + versions());
}

void ForceUpdateController::ClosePanel() {
    mainPanelObject.hide();
}

void ForceUpdateController::RedirectToPlaystore(const std::string& url) {
    platform::UrlOpener::open(url);
}

void ForceUpdateController::RedirectToStorePage() {
    RedirectToPlaystore(platform::Settings::current().links.store);
}

void ForceUpdateController::describe(engine::Layout<ForceUpdateController>& l) {
    l.field(COACHLINE_FIELD(ForceUpdateController, mainPanelObject));
    l.field(COACHLINE_FIELD(ForceUpdateController, versionInfoText));
    l.field(COACHLINE_FIELD(ForceUpdateController, latestVersion));
    // Buttons name no address of their own: the store page comes from settings.
    l.op("RedirectToPlaystore", &ForceUpdateController::RedirectToStorePage);
    l.op("ShowUpdatePanel", &ForceUpdateController::ShowUpdatePanel);
    l.op("ClosePanel", &ForceUpdateController::ClosePanel);
}
