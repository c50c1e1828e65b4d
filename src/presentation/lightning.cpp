#include "presentation/lightning.h"

#include "engine/engine.h"
#include "engine/log.h"

namespace {

float randomBetween(float min, float max) {
    return engine::Engine::current().randomRange(min, max);
}

}  // namespace

void Lightning::describe(engine::Layout<Lightning>& l) {
    l.field(COACHLINE_FIELD(Lightning, offMin));
    l.field(COACHLINE_FIELD(Lightning, offMax));
    l.field(COACHLINE_FIELD(Lightning, onMin));
    l.field(COACHLINE_FIELD(Lightning, onMax));
    l.field(COACHLINE_FIELD(Lightning, lightning));
    l.field(COACHLINE_FIELD(Lightning, Thunder));
}

void Lightning::onEnable() {
    startRoutine(flashes());
}

void Lightning::onDisable() {
    // The routine ends with the object; a flash it left up would greet the next storm for seconds.
    if (lightning.get() != &object()) lightning.hide();
    setFlash(false);
}

void Lightning::setFlash(bool on) {
    engine::Engine::current().render().lightningFlash = on;
}

engine::Routine Lightning::flashes() {
    co_await engine::wait(randomBetween(offMin, offMax));
    // Hiding the object ends the routine, so the storm lasts exactly as long as it is shown.
    for (;;) {
        lightning.show();
        setFlash(true);
        co_await engine::wait(randomBetween(0.25f, 2.0f));
        playThunder();
        co_await engine::wait(randomBetween(onMin, onMax));
        lightning.hide();
        setFlash(false);
        co_await engine::wait(randomBetween(offMin, offMax));
    }
}

void Lightning::playThunder() {
    auto source = object().get<engine::AudioSource>();
    if (!source || Thunder.empty()) {
        if (!reportedSilence_) {
            reportedSilence_ = true;
            engine::Log::warning(
                "Lightning on \"" + object().name() +
                "\": " + (source ? "no Thunder sounds are laid out" : "the object has no AudioSource") +
                "; the flashes are silent");
        }
        return;
    }
    source->playOneShot(Thunder[engine::Engine::current().randomRange(0, Thunder.size())]);
}
