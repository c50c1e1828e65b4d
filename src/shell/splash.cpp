#include "shell/splash.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_manager.h"
#include "shell/scene_names.h"

void Splash::start() {
    startRoutine(showLoadingPanel());
}

engine::Routine Splash::showLoadingPanel() {
    co_await engine::wait(kLoadingDelaySeconds);
    loadingpanel->show();
}

void Splash::mainscene() {
    engine::Engine::current().scenes().load(scenes::kDailyReward);
}

void Splash::privacy() {
    // There is no browser launcher yet; the line records where the player was sent.
    engine::Log::info("Opening " + privacyUrl);
}

void Splash::describe(engine::Layout<Splash>& l) {
    l.field("loadingpanel", &Splash::loadingpanel);
    l.field("privacyUrl", &Splash::privacyUrl);
    l.op("mainscene", &Splash::mainscene);
    l.op("privacy", &Splash::privacy);
}
