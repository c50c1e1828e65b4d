// What a parking scene binds on its controller, and what the autoplay reads
// of the level.
#include "engine/rigidbody.h"
#include "menus/selection.h"
#include "modes/parking/game_manager_parking.h"
#include "modes/parking/parking_levels.h"

void GameManagerParking::describe(engine::Layout<GameManagerParking>& l) {
    using C = GameManagerParking;
    l.field("levels", &C::levels).atLeast(parking::kLevelCount);
    l.field("startpos", &C::startpos).atLeast(parking::kLevelCount);
    l.field("Players", &C::Players).atLeast(1);
    l.field("skyboxobjects", &C::skyboxobjects).atLeast(1);
    l.field("mainfloorcity", &C::mainfloorcity).atLeast(2);
    l.field("elanbuttons", &C::elanbuttons).atLeast(parking::kAnnouncementCount);
    l.field("routes", &C::routes);
    l.field("ui", &C::ui);
    l.field("rcc_cam", &C::rcc_cam);
    l.field("completepanel", &C::completepanel);
    l.field("pause_p", &C::pause_p);
    l.field("fail_p", &C::fail_p);
    l.field("v_panel", &C::v_panel);
    l.field("ratepanel", &C::ratepanel);
    l.field("rewardpanel", &C::rewardpanel);
    l.field("addloadingpannel", &C::addloadingpannel);
    l.field("directionlight", &C::directionlight);
    l.field("cruizebtn", &C::cruizebtn);
    l.field("racebtn", &C::racebtn);
    l.field("levelcoins", &C::levelcoins);
    l.field("totalcoins", &C::totalcoins);
    l.field("rewardlevelcoins", &C::rewardlevelcoins);
    l.field("rewardtotalcoins", &C::rewardtotalcoins);
    l.field("allsounds", &C::allsounds).atLeast(parking::kSoundCount);
    l.field("skyboxesmat", &C::skyboxesmat).atLeast(3);
    l.field("Audio", &C::Audio);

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
