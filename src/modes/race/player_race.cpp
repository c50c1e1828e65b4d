#include "modes/race/player_race.h"

#include <optional>

#include "engine/collision.h"
#include "engine/log.h"
#include "engine/rigidbody.h"
#include "engine/time.h"
#include "modes/race/game_manager_race.h"
#include "modes/race/race_levels.h"

void PlayerRace::describe(engine::Layout<PlayerRace>& l) {
    l.field(COACHLINE_FIELD(PlayerRace, manager));
}

void PlayerRace::triggerEnter(engine::GameObject& zone) {
    const bool known = zone.compareTag("complete") || race::checkpointTime(zone.tag()) ||
                       zone.compareTag("finalcheckpoint") || zone.compareTag("final") ||
                       zone.compareTag("clap");
    if (!known) return;
    if (!manager) {
        engine::Log::error("PlayerRace on \"" + object().name() + "\" has no manager; the zone \"" +
                           zone.name() + "\" is not counted");
        return;
    }
    GameManagerRace& m = *manager;
    if (zone.compareTag("complete")) {
        // The brake past the finish line; the zone stays.
        if (auto body = object().get<engine::Rigidbody>()) body->drag = race::kBrakeDrag;
    } else if (auto seconds = race::checkpointTime(zone.tag())) {
        passCheckpoint(zone);
        // Set, not added; opponent races set it too, where nothing reads it.
        m.countdownTime = *seconds;
    } else if (zone.compareTag("finalcheckpoint")) {
        passCheckpoint(zone);
        m.Timerimage.hide();
        m.Timerisrunning = false;
    } else if (zone.compareTag("final")) {
        finish(zone);
    } else if (zone.compareTag("clap")) {
        m.playSound(race::kApplause);
    }
}

void PlayerRace::passCheckpoint(engine::GameObject& zone) {
    zone.destroy();
    manager->playSound(race::kCheckpointChime);
    startRoutine(flashCheckpointEffect());
}

engine::Routine PlayerRace::flashCheckpointEffect() {
    object().child(race::kCheckpointEffectChild).show();
    co_await engine::wait(race::kCheckpointEffectSeconds);
    object().child(race::kCheckpointEffectChild).hide();
}

// The end of a time trial. A level already lost (the clock ran out just
// before the line) stays lost; a finished one can no longer run out of time.
void PlayerRace::finish(engine::GameObject& zone) {
    GameManagerRace& m = *manager;
    zone.destroy();
    if (m.result() == GameManagerRace::Result::Lost) return;
    m.decide(GameManagerRace::Result::Won);
    m.Timerisrunning = false;
    m.ui.hide();
    const int L = m.level();
    if (race::finalShowsFinishView(L)) {
        m.destinationcam[L].show();
        object().child(race::kFinishEffectChild).show();
    }
    m.setDrivingCamera(false);
    m.playSound(race::kFinishSound);
    m.playSound(race::kApplause);
    m.invoke("complete", race::kToComplete);
}

void PlayerRace::collisionEnter(const engine::Collision&) {
    if (manager) manager->setCruise(false);
}
