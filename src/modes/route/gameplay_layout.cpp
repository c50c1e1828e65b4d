// What a route scene binds on its controller, and what the autoplay reads
// of the level.
#include <algorithm>
#include <utility>

#include "engine/rigidbody.h"
#include "menus/selection.h"
#include "modes/route/gameplay_controller.h"
#include "modes/route/man_script.h"
#include "modes/route/route_bus.h"
#include "modes/route/route_levels.h"

void GameplayController::describe(engine::Layout<GameplayController>& l) {
    using C = GameplayController;
    l.field("levels", &C::levels).atLeast(route::kLevelCount);
    l.field("startpos", &C::startpos).atLeast(route::kLevelCount);
    l.field("Players", &C::Players).atLeast(1);
    l.field("Level_cams", &C::Level_cams).atLeast(route::kLevelCount);
    l.field("extraob", &C::extraob).atLeast(6);
    l.field("busposition", &C::busposition).atLeast(route::kLevelCount);
    l.field("bustrigger", &C::bustrigger).atLeast(3);
    l.field("cutscene", &C::cutscene).atLeast(4);
    l.field("indicatorselect", &C::indicatorselect).atLeast(2);
    l.field("idlepeople", &C::idlepeople).atLeast(route::kLevelCount);
    l.field("directionarrows", &C::directionarrows).atLeast(route::kLevelCount);
    l.field("stoppoint", &C::stoppoint).atLeast(route::kLevelCount);
    l.field("manposition", &C::manposition).atLeast(3);
    l.field("routes", &C::routes);
    l.field("ui", &C::ui);
    l.field("rcc_cam", &C::rcc_cam);
    l.field("mainrcccam", &C::mainrcccam);
    l.field("rcccanvas", &C::rcccanvas);
    l.field("moviePanel", &C::moviePanel);
    l.field("msgBx", &C::msgBx);
    l.field("Anime2XButton", &C::Anime2XButton);
    l.field("addloadingpannel2", &C::addloadingpannel2);
    l.field("nointernetPanel", &C::nointernetPanel);
    l.field("simpleman", &C::simpleman);
    l.field("simplemancontroller", &C::simplemancontroller);
    l.field("directionlight", &C::directionlight);
    l.field("enginebtn", &C::enginebtn);
    l.field("addcount", &C::addcount);
    l.field("fastbtn", &C::fastbtn);
    l.field("pickdooropen", &C::pickdooropen);
    l.field("pickdoorclose", &C::pickdoorclose);
    l.field("dooropen", &C::dooropen);
    l.field("PickPassengersPanel", &C::PickPassengersPanel);
    l.field("SuccessPanel", &C::SuccessPanel);
    l.field("NocionsPanel", &C::NocionsPanel);
    l.field("black_p", &C::black_p);
    l.field("mobiledrag", &C::mobiledrag);
    l.field("right", &C::right);
    l.field("left", &C::left);
    l.field("straight", &C::straight);
    l.field("coinsbtn", &C::coinsbtn);
    l.field("allsounds", &C::allsounds).atLeast(route::kSoundCount);
    l.field("crashvoices", &C::crashvoices).atLeast(5);
    l.field("skyboxesmat", &C::skyboxesmat).atLeast(3);
    l.field("Audio", &C::Audio);
    l.field("isTestingLevel", &C::isTestingLevel);
    l.field("LevelNumber", &C::LevelNumber);
    l.field("isTestingBus", &C::isTestingBus);
    l.field("BusNumber", &C::BusNumber);
    l.field("completepanel", &C::completepanel);
    l.field("fail_p", &C::fail_p);
    l.field("pause_p", &C::pause_p);
    l.field("pause_Ad_Panel", &C::pause_Ad_Panel);
    l.field("addloadingpannel", &C::addloadingpannel);
    l.field("rewardpanel", &C::rewardpanel);
    l.field("rewardPanelComplete", &C::rewardPanelComplete);
    l.field("levelcoins", &C::levelcoins);
    l.field("totalcoins", &C::totalcoins);
    l.field("failtotalcoins", &C::failtotalcoins);

    l.op("StartGamePlay", &C::StartGamePlay);
    l.op("SkipAnimatin", &C::SkipAnimatin);
    l.op("Animation2XSpeed", &C::Animation2XSpeed);
    l.op("enginebtnfun", &C::enginebtnfun);
    l.op("InterAd", &C::InterAd);
    l.op("ToggleIndicatorleft", &C::ToggleIndicatorleft);
    l.op("ToggleIndicatorright", &C::ToggleIndicatorright);
    l.op("horn1", &C::horn1);
    l.op("horn2", &C::horn2);
    l.op("horn3", &C::horn3);
    l.op("horn4", &C::horn4);
    l.op("speed1x", &C::speed1x);
    l.op("speed2x", &C::speed2x);
    l.op("speed3x", &C::speed3x);
    l.op("dragon", &C::dragon);
    l.op("dragoff", &C::dragoff);
    l.op("soundon", &C::soundon);
    l.op("soundoff", &C::soundoff);
    l.op("daysky", &C::daysky);
    l.op("Eveningsky", &C::Eveningsky);
    l.op("badalsky", &C::badalsky);
    l.op("snowsky", &C::snowsky);
    l.op("pickdooropenfun", &C::pickdooropenfun);
    l.op("pickdoorclosefun", &C::pickdoorclosefun);
    l.op("pickPassengersButton", &C::pickPassengersButton);
    l.op("pickPassengersFun", &C::pickPassengersFun);
    l.op("dooropenfun", &C::dooropenfun);
    l.op("complete", &C::complete);
    l.op("fail", &C::fail);
    l.op("Pause", &C::Pause);
    l.op("resume", &C::resume);
    l.op("restart", &C::restart);
    l.op("next", &C::next);
    l.op("home", &C::home);
    l.op("CoRoutinePlayer", &C::CoRoutinePlayer);
    l.op("coinsdoublefun", &C::coinsdoublefun);
    l.op("claimRewardCompletaion", &C::claimRewardCompletaion);
    l.op("interstialAdcallFunc", &C::interstialAdcallFunc);
    l.op("coinsdouble", &C::coinsdouble);
    l.op("claimreward", &C::claimreward);
}

// ---- The autoplay's view ----

kit::LevelOutcome GameplayController::autoplayOutcome() const {
    return kit::outcomeFromPanels(completepanel, fail_p);
}

// The leg the player drives now: none while the controls are hidden or the
// bus is held (an intro, a stop, a cut scene, the drop-off).
std::vector<GameplayController::ObjectRef> GameplayController::autoplayRoute() const {
    std::vector<ObjectRef> points;
    if (!Players.inRange(Vehicalselection::_index)) return points;  // reported at scene start
    auto body = busBody();
    if (!ui || !ui->activeInHierarchy() || !body || body->isKinematic || body->drag > 1) return points;
    if (!routes.inRange(level())) return points;
    ObjectRef legs = routes[level()];
    const int leg = passengersBoarded_ ? 1 : 0;
    if (!legs || leg >= legs->childCount()) return points;
    return kit::waypointsOf(*legs->children()[static_cast<size_t>(leg)]);
}

// The buttons the level script shows, offered while shown and once more
// after they hide, so that the autoplay sees each appearance; a hidden button
// is not searched for every frame.
std::vector<std::string> GameplayController::autoplayControls() const {
    ObjectRef drive;
    if (auto man = simpleman->get<ManScript>()) drive = man->drivebtn;
    const std::pair<const char*, ObjectRef> controls[] = {{"drivebtn", drive},
                                                          {"enginebtn", enginebtn},
                                                          {"pickdooropen", pickdooropen},
                                                          {"pickdoorclose", pickdoorclose},
                                                          {"dooropen", dooropen}};
    std::vector<std::string> shownNow;
    std::vector<std::string> offered;
    for (const auto& [name, object] : controls) {
        bool isShown = object && object->activeInHierarchy();
        bool wasShown =
            std::find(offeredControls_.begin(), offeredControls_.end(), name) != offeredControls_.end();
        if (isShown) shownNow.emplace_back(name);
        if (isShown || wasShown) offered.emplace_back(name);
    }
    offeredControls_ = std::move(shownNow);
    return offered;
}

GameplayController::ObjectRef GameplayController::autoplayWalker() const {
    if (simplemancontroller && simplemancontroller->activeInHierarchy()) return simpleman;
    return {};
}

GameplayController::ObjectRef GameplayController::autoplayBoardingPoint() const {
    auto shot = route::introShot(level());
    if (!shot || !shot->onFoot) return {};
    ObjectRef zone = bustrigger.inRange(shot->footIndex) ? bustrigger[shot->footIndex] : ObjectRef();
    return zone && zone->activeInHierarchy() ? zone : ObjectRef();
}
