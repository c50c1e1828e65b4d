// What an offroad scene binds on its controller, and what the autoplay reads
// of the level.
#include "modes/common/passenger_complaint.h"
#include "modes/offroad/gamemanageroffroad.h"
#include "modes/offroad/offroad_levels.h"

void Gamemanageroffroad::describe(engine::Layout<Gamemanageroffroad>& l) {
    using C = Gamemanageroffroad;
    const int levelsCount = offroad::kLevelCount;
    l.field("levels", &C::levels).atLeast(levelsCount);
    l.field("startpos", &C::startpos).atLeast(levelsCount);
    l.field("Players", &C::Players).atLeast(1);
    l.field("Level_cams", &C::Level_cams).atLeast(offroad::kCameraCount);
    l.field("destinationcam", &C::destinationcam).atLeast(2);
    l.field("busposition", &C::busposition).atLeast(2);
    l.field("extraob", &C::extraob).atLeast(offroad::kExtraCount);
    l.field("instructionpanel", &C::instructionpanel).atLeast(3);
    l.field("checkpoints", &C::checkpoints).atLeast(levelsCount);
    l.field("ballons", &C::ballons).atLeast(levelsCount);
    l.field("Traffic", &C::Traffic).atLeast(levelsCount);
    l.field("idlepeople", &C::idlepeople).atLeast(offroad::kPeopleCount);
    l.field("walkpeople", &C::walkpeople).atLeast(offroad::kPeopleCount);
    l.field("directionarrows", &C::directionarrows).atLeast(4);
    l.field("destinationpoint", &C::destinationpoint).atLeast(3);
    l.field("skyboxobjects", &C::skyboxobjects).atLeast(2);
    l.field("elanbuttons", &C::elanbuttons).atLeast(offroad::kAnnouncementCount);
    l.field("routes", &C::routes);
    l.field("ui", &C::ui);
    l.field("rcc_cam", &C::rcc_cam);
    l.field("skipbtn", &C::skipbtn);
    l.field("fogbtn", &C::fogbtn);
    l.field("directionlight", &C::directionlight);
    l.field("completepanel", &C::completepanel);
    l.field("pause_p", &C::pause_p);
    l.field("fail_p", &C::fail_p);
    l.field("v_panel", &C::v_panel);
    l.field("ratepanel", &C::ratepanel);
    l.field("rewardpanel", &C::rewardpanel);
    l.field("addloadingpannel", &C::addloadingpannel);
    l.field("cruizebtn", &C::cruizebtn);
    l.field("racebtn", &C::racebtn);
    l.field("levelcoins", &C::levelcoins);
    l.field("totalcoins", &C::totalcoins);
    l.field("rewardlevelcoins", &C::rewardlevelcoins);
    l.field("rewardtotalcoins", &C::rewardtotalcoins);
    l.field("timeTaken", &C::timeTaken);
    l.field("passengertext", &C::passengertext);
    l.field("alltextspassengers", &C::alltextspassengers).atLeast(passengers::kComplaintCount);
    l.field("allsounds", &C::allsounds).atLeast(offroad::kSoundCount);
    l.field("gamemusic", &C::gamemusic).atLeast(1);
    l.field("alltextsounds", &C::alltextsounds).atLeast(passengers::kComplaintCount);
    l.field("skyboxesmat", &C::skyboxesmat).atLeast(3);
    l.field("Audio", &C::Audio);
    l.field("myTime", &C::myTime);

    l.op("skipbtnfun", &C::skipbtnfun);
    l.op("ShowTime", &C::ShowTime);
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
    l.op("snowsky", &C::snowsky);
    l.op("fogon", &C::fogon);
    l.op("fogoff", &C::fogoff);
    l.op("horn", &C::horn);
    l.op("horn2", &C::horn2);
    l.op("speed1x", &C::speed1x);
    l.op("speed2x", &C::speed2x);
    l.op("speed3x", &C::speed3x);
    l.op("Cruze", &C::Cruze);
    l.op("Cruzeoff", &C::Cruzeoff);
    l.op("racedabao", &C::racedabao);
    l.op("racechoro", &C::racechoro);
    l.op("soundon", &C::soundon);
    l.op("soundoff", &C::soundoff);
    l.op("elan1", &C::elan1);
    l.op("elan2", &C::elan2);
    l.op("elan3", &C::elan3);
    l.op("elan4", &C::elan4);
    l.op("elan5", &C::elan5);
}

// ---- The autoplay's view ----

kit::LevelOutcome Gamemanageroffroad::autoplayOutcome() const {
    return kit::outcomeFromPanels(completepanel, fail_p);
}

// The leg after the stops boarded so far, while the controls are shown and
// the vehicle is not braked; none during an intro, a stop or the arrival.
std::vector<Gamemanageroffroad::ObjectRef> Gamemanageroffroad::autoplayRoute() const {
    std::vector<ObjectRef> points;
    if (!ui || !ui->activeInHierarchy() || !routes.inRange(level())) return points;
    auto body = vehicleBody();
    if (!body || body->isKinematic || body->drag >= offroad::kBrakeDrag) return points;
    ObjectRef legs = routes[level()];
    if (!legs || legsDone_ >= legs->childCount()) return points;
    return kit::waypointsOf(*legs->children()[static_cast<size_t>(legsDone_)]);
}

// The player passes on the rating and takes the reward, so that the run
// opens no store page.
std::vector<std::string> Gamemanageroffroad::autoplayControls() const {
    return {"rateuslaterbtn", "rewardbtn"};
}
