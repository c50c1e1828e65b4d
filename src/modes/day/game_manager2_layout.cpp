// What a day city scene binds on its controller, and what the autoplay reads
// of the level.
#include "engine/rigidbody.h"
#include "menus/selection.h"
#include "modes/day/day_levels.h"
#include "modes/day/game_manager2.h"

void GameManager2::describe(engine::Layout<GameManager2>& l) {
    using C = GameManager2;
    constexpr int kLevels = day::kLevelCount;
    l.field("levels", &C::levels).atLeast(kLevels);
    l.field("startpos", &C::startpos).atLeast(kLevels);
    l.field("pickpos", &C::pickpos).atLeast(kLevels);
    l.field("Players", &C::Players).atLeast(1);
    l.field("Level_cams", &C::Level_cams).atLeast(24);
    l.field("extraob", &C::extraob).atLeast(13);
    l.field("instructionpanel", &C::instructionpanel).atLeast(3);
    l.field("cutscenes", &C::cutscenes).atLeast(2);
    l.field("traffic", &C::traffic).atLeast(kLevels);
    l.field("checkpoints", &C::checkpoints).atLeast(kLevels);
    l.field("destinationpoint", &C::destinationpoint).atLeast(1);
    l.field("walkpeople", &C::walkpeople).atLeast(kLevels);
    l.field("idlepeople", &C::idlepeople).atLeast(kLevels);
    l.field("directionarrows", &C::directionarrows).atLeast(17);
    l.field("skyboxobjects", &C::skyboxobjects).atLeast(1);
    l.field("mainfloorcity", &C::mainfloorcity).atLeast(2);
    l.field("positions", &C::positions).atLeast(1);
    l.field("elanbuttons", &C::elanbuttons).atLeast(5);
    l.field("routes", &C::routes);
    l.field("ui", &C::ui);
    l.field("rcc_cam", &C::rcc_cam);
    l.field("mainrcc_cam", &C::mainrcc_cam);
    l.field("completepanel", &C::completepanel);
    l.field("pause_p", &C::pause_p);
    l.field("fail_p", &C::fail_p);
    l.field("v_panel", &C::v_panel);
    l.field("ratepanel", &C::ratepanel);
    l.field("rewardpanel", &C::rewardpanel);
    l.field("black_p", &C::black_p);
    l.field("addloadingpannel", &C::addloadingpannel);
    l.field("addcount", &C::addcount);
    l.field("panelanim", &C::panelanim);
    l.field("skpbtn", &C::skpbtn);
    l.field("cruizebtn", &C::cruizebtn);
    l.field("racebtn", &C::racebtn);
    l.field("enginebtn", &C::enginebtn);
    l.field("btn2x", &C::btn2x);
    l.field("dooropen", &C::dooropen);
    l.field("pickdooropen", &C::pickdooropen);
    l.field("pickdoorclose", &C::pickdoorclose);
    l.field("mobiledrag", &C::mobiledrag);
    l.field("directionlight", &C::directionlight);
    l.field("levelcoins", &C::levelcoins);
    l.field("totalcoins", &C::totalcoins);
    l.field("rewardlevelcoins", &C::rewardlevelcoins);
    l.field("rewardtotalcoins", &C::rewardtotalcoins);
    l.field("timeTaken", &C::timeTaken);
    l.field("passengertext", &C::passengertext);
    l.field("policetext", &C::policetext);
    l.field("alltextspassengers", &C::alltextspassengers).atLeast(5);
    l.field("allsounds", &C::allsounds).atLeast(day::kSoundCount);
    l.field("gamemusic", &C::gamemusic).atLeast(1);
    l.field("alltextsounds", &C::alltextsounds).atLeast(5);
    l.field("skyboxesmat", &C::skyboxesmat).atLeast(3);
    l.field("Audio", &C::Audio);
    l.field("myTime", &C::myTime);

    l.op("ShowTime", &C::ShowTime);
    l.op("skipfun", &C::skipfun);
    l.op("Animation2XSpeed", &C::Animation2XSpeed);
    l.op("pickdooropenfun", &C::pickdooropenfun);
    l.op("pickdoorclosefun", &C::pickdoorclosefun);
    l.op("dooropenfun", &C::dooropenfun);
    l.op("complete", &C::complete);
    l.op("rewardfun", &C::rewardfun);
    l.op("rateus", &C::rateus);
    l.op("rateuslater", &C::rateuslater);
    l.op("fail", &C::fail);
    l.op("Pause", &C::Pause);
    l.op("resume", &C::resume);
    l.op("restart", &C::restart);
    l.op("next", &C::next);
    l.op("home", &C::home);
    l.op("Gamerestart", &C::Gamerestart);
    l.op("claimreward", &C::claimreward);
    l.op("coinsdouble", &C::coinsdouble);
    l.op("enginebtnfun", &C::enginebtnfun);
    l.op("InterAd", &C::InterAd);
    l.op("daysky", &C::daysky);
    l.op("Eveningsky", &C::Eveningsky);
    l.op("badalsky", &C::badalsky);
    l.op("horn", &C::horn);
    l.op("horn2", &C::horn2);
    l.op("horn3", &C::horn3);
    l.op("horn4", &C::horn4);
    l.op("speed1x", &C::speed1x);
    l.op("speed2x", &C::speed2x);
    l.op("speed3x", &C::speed3x);
    l.op("Cruze", &C::Cruze);
    l.op("Cruzeoff", &C::Cruzeoff);
    l.op("elan1", &C::elan1);
    l.op("elan2", &C::elan2);
    l.op("elan3", &C::elan3);
    l.op("elan4", &C::elan4);
    l.op("elan5", &C::elan5);
    l.op("dragon", &C::dragon);
    l.op("dragoff", &C::dragoff);
    l.op("fogon", &C::fogon);
    l.op("fogoff", &C::fogoff);
    l.op("racedabao", &C::racedabao);
    l.op("racechoro", &C::racechoro);
}

// ---- The autoplay's view ----

kit::LevelOutcome GameManager2::autoplayOutcome() const {
    return kit::outcomeFromPanels(completepanel, fail_p);
}

// The leg the player drives now: none while the controls are hidden or the
// vehicle is braked (the intro, the stop, a cut scene, the destination).
// Boarding ends with the level's checkpoints shown; the jump with the
// destination beyond it shown.
std::vector<GameManager2::ObjectRef> GameManager2::autoplayRoute() const {
    std::vector<ObjectRef> points;
    const int L = level();
    if (!day::inTable(L) || !Players.inRange(Vehicalselection::_index) || !routes.inRange(L)) return points;
    auto body = vehicleBody();
    if (!ui || !ui->activeInHierarchy() || !body || body->isKinematic || body->drag > 1) return points;
    ObjectRef legs = routes[L];
    if (!legs) return points;
    const bool boarded = checkpoints.inRange(L) && checkpoints[L] && checkpoints[L]->activeInHierarchy();
    const bool jumped =
        destinationpoint.inRange(0) && destinationpoint[0] && destinationpoint[0]->activeInHierarchy();
    const int leg = !boarded ? 0 : (jumped && legs->childCount() > 2 ? 2 : 1);
    if (leg >= legs->childCount()) return points;
    return kit::waypointsOf(*legs->children()[static_cast<size_t>(leg)]);
}

// The buttons the script shows, tapped as a player would: the engine, the
// door buttons, then "later" on the rating and "collect" on the reward, so
// that a run opens no store page.
std::vector<std::string> GameManager2::autoplayControls() const {
    return {"enginebtn", "pickdooropen", "pickdoorclose", "dooropen", "rateuslaterbtn", "rewardbtn"};
}
