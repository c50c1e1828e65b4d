#include "modes/race/race_finish.h"

#include "engine/log.h"
#include "engine/rigidbody.h"
#include "engine/time.h"
#include "modes/race/game_manager_race.h"
#include "modes/race/race_levels.h"

void RaceFinish::describe(engine::Layout<RaceFinish>& l) {
    l.field(COACHLINE_FIELD(RaceFinish, enemy));
    l.field(COACHLINE_FIELD(RaceFinish, manager));
}

void RaceFinish::triggerEnter(engine::GameObject& vehicle) {
    const bool player = vehicle.compareTag("Player");
    if (!player && !vehicle.compareTag("enemy")) return;
    if (!manager) {
        engine::Log::error("RaceFinish on \"" + object().name() + "\" has no manager; \"" + vehicle.name() +
                           "\" crossing it is not counted");
        return;
    }
    // The first across decides the race: a vehicle arriving during the
    // winner's ceremony (before the zone goes) changes nothing.
    if (manager->result() != GameManagerRace::Result::Racing) return;
    if (player) {
        playerFirst();
    } else {
        opponentFirst();
    }
}

// An opponent may be given by its bus or by a part of it: the brake acts on
// the physics body it belongs to.
void RaceFinish::brake(int opponent, float drag) {
    engine::Ref<engine::GameObject> part = enemy[opponent];
    if (!part) return;  // reported by the list
    for (engine::GameObject* o = part.get(); o; o = o->parent()) {
        if (auto body = o->get<engine::Rigidbody>()) {
            body->drag = drag;
            return;
        }
    }
    engine::Log::error("RaceFinish on \"" + object().name() + "\": opponent \"" + part->name() +
                       "\" has no physics body to brake");
}

void RaceFinish::playerFirst() {
    GameManagerRace& m = *manager;
    m.decide(GameManagerRace::Result::Won);
    brake(0, race::kLeaderBrakeOnWin);
    m.ui.hide();
    m.setDrivingCamera(false);
    m.playSound(race::kFinishSound);
    m.playSound(race::kApplause);
    startRoutine(ceremony());
}

engine::Routine RaceFinish::ceremony() {
    GameManagerRace& m = *manager;
    if (auto win = race::playerWin(m.level())) {
        m.destinationcam[win->destinationCam].show();
        for (int k = 1; k <= win->brakedBehindLeader; ++k) brake(k, win->drag);
        if (win->finishEffect)
            if (auto player = m.vehicle()) player->child(race::kFinishEffectChild).show();
    }
    co_await engine::wait(race::kCeremonyWait);
    if (!manager) co_return;
    GameManagerRace& after = *manager;
    // The zone goes at the end of this frame; the rest of this step still runs.
    object().destroy();
    for (int cam : race::kCeremonyHiddenCams) after.destinationcam[cam].hide();
    after.cermony.show();
    after.playSound(race::kApplause);
    after.invoke("complete", race::kToComplete);
}

void RaceFinish::opponentFirst() {
    GameManagerRace& m = *manager;
    m.decide(GameManagerRace::Result::Lost);
    brake(0, race::kLeaderBrakeOnLoss);
    const int behind = race::opponentsBrakedOnLoss(m.level());
    for (int k = 1; k <= behind; ++k) brake(k, race::kBrakeDrag);
    m.ui.hide();
    if (auto player = m.vehicle())
        if (auto body = player->get<engine::Rigidbody>()) body->drag = race::kPlayerBrakeOnLoss;
    object().destroy();  // no later arrival counts
    m.loseimg.show();
    m.invoke("fail", race::kToFail);
}
