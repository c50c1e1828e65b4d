// What a classic city scene binds on its controller, and what the autoplay
// reads of the level.
#include "modes/classic/classic_levels.h"
#include "modes/classic/game_manager.h"

void GameManager::describe(engine::Layout<GameManager>& l) {
    using C = GameManager;
    l.field("levels", &C::levels).atLeast(classic::kLevelCount);
    l.field("startpos", &C::startpos).atLeast(classic::kLevelCount);
    l.field("Players", &C::Players).atLeast(1);
    l.field("Level_cams", &C::Level_cams).atLeast(classic::kLevelCamCount);
    l.field("idlepeople", &C::idlepeople).atLeast(classic::kIdlePeopleCount);
    l.field("walkpeople", &C::walkpeople).atLeast(classic::kWalkPeopleCount);
    l.field("cutscenes", &C::cutscenes).atLeast(2);
    l.field("cameras", &C::cameras).atLeast(1);
    l.field("animationpositions", &C::animationpositions).atLeast(2);
    l.field("directionarrows", &C::directionarrows).atLeast(2);
    l.field("destinationpoint", &C::destinationpoint).atLeast(1);
    l.field("routes", &C::routes);
    l.field("ui", &C::ui);
    l.field("rcc_cam", &C::rcc_cam);
    l.field("black_p", &C::black_p);
    l.field("v_panel", &C::v_panel);
    l.field("completepanel", &C::completepanel);
    l.field("fail_p", &C::fail_p);
    l.field("pause_p", &C::pause_p);
    l.field("addloadingpannel", &C::addloadingpannel);
    l.field("Enov", &C::Enov);
    l.field("Enov2gb", &C::Enov2gb);
    l.field("levelcoins", &C::levelcoins);
    l.field("totalcoins", &C::totalcoins);
    l.field("allsounds", &C::allsounds).atLeast(classic::kSoundCount);
    l.field("extraob", &C::extraob);
    l.field("instructionpanel", &C::instructionpanel);
    l.field("mainrcc_cam", &C::mainrcc_cam);
    l.field("Traffic", &C::Traffic);
    l.field("failtotalcoins", &C::failtotalcoins);
    l.field("gamemusic", &C::gamemusic);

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
