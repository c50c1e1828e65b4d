// What a parking scene binds on its controller, and what the autoplay reads
// of the level.
#include "engine/rigidbody.h"
#include "menus/selection.h"
#include "modes/parking/game_manager_parking.h"
#include "modes/parking/parking_levels.h"

void GameManagerParking::describe(engine::Layout<GameManagerParking>& l) {
    using C = GameManagerParking;
    modes::describeLevelControllerFields(l, {.levels = parking::kLevelCount,
                                             .vehicleChildPlaces = parking::kVehicleChildPlaces,
                                             .sounds = parking::kSoundCount});
    modes::describeSkyAndCruiseFields(l, 1);
    l.field(COACHLINE_FIELD(C, mainfloorcity)).atLeast(2);
    l.field(COACHLINE_FIELD(C, elanbuttons)).atLeast(parking::kAnnouncementCount);
    l.field(COACHLINE_FIELD(C, v_panel));
    l.field(COACHLINE_FIELD(C, ratepanel));
    l.field(COACHLINE_FIELD(C, rewardpanel));
    l.field(COACHLINE_FIELD(C, directionlight));
    l.field(COACHLINE_FIELD(C, rewardlevelcoins));
    l.field(COACHLINE_FIELD(C, rewardtotalcoins));
    l.field(COACHLINE_FIELD(C, Audio));

    l.op("complete", &C::complete);
    l.op("rateus", &C::rateus);
    l.op("rateuslater", &C::rateuslater);
    l.op("rewardfun", &C::rewardfun);
    l.op("coinsdouble", &C::coinsdouble);
    l.op("fail", &C::fail);
    l.op("Pause", &C::Pause);
    l.op("resume", &C::resume);
    l.op("next", &C::next);
    l.op("restart", &C::restart);
    l.op("Gamerestart", &C::Gamerestart);
    l.op("home", &C::home);
    l.op("daysky", &C::daysky);
    l.op("Eveningsky", &C::Eveningsky);
    l.op("badalsky", &C::badalsky);
    l.op("horn", &C::horn);
    l.op("horn2", &C::horn2);
    l.op("speed1x", &C::speed1x);
    l.op("speed2x", &C::speed2x);
    l.op("speed3x", &C::speed3x);
    l.op("Cruze", &C::Cruze);
    l.op("Cruzeoff", &C::Cruzeoff);
    l.op("soundon", &C::soundon);
    l.op("soundoff", &C::soundoff);
    l.op("elan1", &C::elan1);
    l.op("elan2", &C::elan2);
    l.op("elan3", &C::elan3);
    l.op("elan4", &C::elan4);
    l.op("elan5", &C::elan5);
}

// ---- The autoplay's view ----

kit::LevelOutcome GameManagerParking::autoplayOutcome() const {
    return kit::outcomeFromPanels(completepanel, fail_p);
}

// The way into the bay while the controls are shown; none once parked.
std::vector<GameManagerParking::ObjectRef> GameManagerParking::autoplayRoute() const {
    std::vector<ObjectRef> points;
    if (!ui || !ui->activeInHierarchy() || !routes.inRange(level())) return points;
    return kit::waypointsOf(routes[level()]);
}

// The player passes on the rating and takes the reward, so that the run
// opens no store page.
std::vector<std::string> GameManagerParking::autoplayControls() const {
    return {"rateuslaterbtn", "rewardbtn"};
}
