// What a classic city scene binds on its controller, and what the autoplay
// reads of the level.
#include "modes/classic/classic_levels.h"
#include "modes/classic/game_manager.h"

void GameManager::describe(engine::Layout<GameManager>& l) {
    using C = GameManager;
    modes::describeLevelControllerFields(l, {.levels = classic::kLevelCount,
                                             .vehicleChildPlaces = classic::kBusChildPlaces,
                                             .sounds = classic::kSoundCount});
    l.field(COACHLINE_FIELD(C, Level_cams)).atLeast(classic::kLevelCamCount);
    l.field(COACHLINE_FIELD(C, idlepeople)).atLeast(classic::kIdlePeopleCount);
    l.field(COACHLINE_FIELD(C, walkpeople)).atLeast(classic::kWalkPeopleCount);
    l.field(COACHLINE_FIELD(C, cutscenes)).atLeast(2);
    l.field(COACHLINE_FIELD(C, cameras)).atLeast(1);
    l.field(COACHLINE_FIELD(C, animationpositions)).atLeast(2);
    l.field(COACHLINE_FIELD(C, directionarrows)).atLeast(2);
    l.field(COACHLINE_FIELD(C, destinationpoint)).atLeast(1);
    l.field(COACHLINE_FIELD(C, black_p));
    l.field(COACHLINE_FIELD(C, v_panel));
    l.field(COACHLINE_FIELD(C, Enov));
    l.field(COACHLINE_FIELD(C, Enov2gb));
    l.field(COACHLINE_FIELD(C, extraob));
    l.field(COACHLINE_FIELD(C, instructionpanel));
    l.field(COACHLINE_FIELD(C, mainrcc_cam));
    l.field(COACHLINE_FIELD(C, Traffic));
    l.field(COACHLINE_FIELD(C, failtotalcoins));
    l.field(COACHLINE_FIELD(C, gamemusic));

    l.op("complete", &C::complete);
    l.op("fail", &C::fail);
    l.op("Pause", &C::Pause);
    l.op("resume", &C::resume);
    l.op("restart", &C::restart);
    l.op("next", &C::next);
    l.op("home", &C::home);
    l.op("soundon", &C::soundon);
    l.op("soundoff", &C::soundoff);
    l.op("horn", &C::horn);
}

// ---- The autoplay's view ----

kit::LevelOutcome GameManager::autoplayOutcome() const {
    return kit::outcomeFromPanels(completepanel, fail_p);
}

// The level's route while the controls are shown; none while the intro, a
// stop or a cut scene holds the bus. A new list each time the controls come
// back lets the driver join the route where the bus was set down.
std::vector<GameManager::ObjectRef> GameManager::autoplayRoute() const {
    std::vector<ObjectRef> points;
    if (!ui || !ui->activeInHierarchy() || !routes.inRange(level())) return points;
    return kit::waypointsOf(routes[level()]);
}
