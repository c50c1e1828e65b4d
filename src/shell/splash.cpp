#include "shell/splash.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_manager.h"
#include "platform/url_opener.h"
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
    platform::UrlOpener::open(privacyUrl);
}

void Splash::describe(engine::Layout<Splash>& l) {
    l.field("loadingpanel", &Splash::loadingpanel);
    l.field("privacyUrl", &Splash::privacyUrl);
    l.op("mainscene", &Splash::mainscene);
    l.op("privacy", &Splash::privacy);
}
