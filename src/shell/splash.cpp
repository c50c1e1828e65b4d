/*
 * Drives the splash screen: start launches a timed routine for the loading panel, while the
 * screen's two operations, bound by name in describe, open the next scene or the privacy policy.
 */
#include "shell/splash.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_manager.h"
#include "platform/settings.h"
#include "platform/url_opener.h"
#include "shell/scene_names.h"

void Splash::start() {
    startRoutine(showLoadingPanel());
}

engine::Routine Splash::showLoadingPanel() {
    // Only this routine waits; start has already returned.
    co_await engine::wait(kLoadingDelaySeconds);
    loadingpanel->show();
}

void Splash::mainscene() {
    engine::Engine::current().scenes().load(scenes::kDailyReward);
}

void Splash::privacy() {
    const std::string& address = platform::Settings::current().links.privacyPolicy;
    // Without an address the press leaves just a warning.
    if (address.empty()) {
        engine::Log::warning("No privacy-policy address is set (links.privacyPolicy); nothing is opened");
        return;
    }
    platform::UrlOpener::open(address);
}

void Splash::describe(engine::Layout<Splash>& l) {
    l.field(COACHLINE_FIELD(Splash, loadingpanel));
    l.op("mainscene", &Splash::mainscene);
    l.op("privacy", &Splash::privacy);
}
