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
    co_await engine::wait(kLoadingDelaySeconds);
    loadingpanel->show();
}

void Splash::mainscene() {
    engine::Engine::current().scenes().load(scenes::kDailyReward);
}

void Splash::privacy() {
    platform::UrlOpener::open(platform::Settings::current().links.privacyPolicy);
}

void Splash::describe(engine::Layout<Splash>& l) {
    l.field("loadingpanel", &Splash::loadingpanel);
    l.op("mainscene", &Splash::mainscene);
    l.op("privacy", &Splash::privacy);
}
