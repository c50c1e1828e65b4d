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

// Registers by name the fields a scene fills and the operations that can be called by name, such
// as the one start() hands to invoke(). Renaming one here means changing whatever refers to it
// too. atLeast() states the smallest size a list may have, for code that indexes it without a
// check, such as stoppoint[5] or Level_cams[L].
void GameplayController::describe(engine::Layout<GameplayController>& l) {
    using C = GameplayController;
    // The fields inherited from LevelControllerFields are described first, with this mode's own
    // sizes.
    modes::describeLevelControllerFields(l, {.levels = route::kLevelCount,
                                             .vehicleChildPlaces = route::kBusChildPlaces,
                                             .sounds = route::kSoundCount});
    l.field(COACHLINE_FIELD(C, Level_cams)).atLeast(route::kLevelCount);
    l.field(COACHLINE_FIELD(C, extraob)).atLeast(route::kExtraCount);
    l.field(COACHLINE_FIELD(C, busposition)).atLeast(route::kLevelCount);
    // Sized by the number of on-foot starts, as is manposition: both are indexed with a shot's
    // footIndex, not with the level number.
    l.field(COACHLINE_FIELD(C, bustrigger)).atLeast(route::kOnFootCount);
    l.field(COACHLINE_FIELD(C, cutscene)).atLeast(route::kCutSceneCount);
    l.field(COACHLINE_FIELD(C, indicatorselect)).atLeast(route::kIndicatorCount);
    l.field(COACHLINE_FIELD(C, idlepeople)).atLeast(route::kLevelCount);
    l.field(COACHLINE_FIELD(C, directionarrows)).atLeast(route::kLevelCount);
    l.field(COACHLINE_FIELD(C, stoppoint)).atLeast(route::kLevelCount);
    l.field(COACHLINE_FIELD(C, manposition)).atLeast(route::kOnFootCount);
    l.field(COACHLINE_FIELD(C, mainrcccam));
    l.field(COACHLINE_FIELD(C, rcccanvas));
    l.field(COACHLINE_FIELD(C, moviePanel));
    l.field(COACHLINE_FIELD(C, msgBx));
    l.field(COACHLINE_FIELD(C, Anime2XButton));
    l.field(COACHLINE_FIELD(C, addloadingpannel2));
    l.field(COACHLINE_FIELD(C, nointernetPanel));
    l.field(COACHLINE_FIELD(C, simpleman));
    l.field(COACHLINE_FIELD(C, simplemancontroller));
    l.field(COACHLINE_FIELD(C, directionlight));
    l.field(COACHLINE_FIELD(C, enginebtn));
    l.field(COACHLINE_FIELD(C, addcount));
    l.field(COACHLINE_FIELD(C, fastbtn));
    l.field(COACHLINE_FIELD(C, pickdooropen));
    l.field(COACHLINE_FIELD(C, pickdoorclose));
    l.field(COACHLINE_FIELD(C, dooropen));
    l.field(COACHLINE_FIELD(C, PickPassengersPanel));
    l.field(COACHLINE_FIELD(C, SuccessPanel));
    l.field(COACHLINE_FIELD(C, NocionsPanel));
    l.field(COACHLINE_FIELD(C, black_p));
    l.field(COACHLINE_FIELD(C, mobiledrag));
    l.field(COACHLINE_FIELD(C, right));
    l.field(COACHLINE_FIELD(C, left));
    l.field(COACHLINE_FIELD(C, straight));
    l.field(COACHLINE_FIELD(C, coinsbtn));
    l.field(COACHLINE_FIELD(C, crashvoices)).atLeast(route::kCrashVoiceCount);
    // daysky(), Eveningsky() and badalsky() use indexes 0, 1 and 2; snowsky() reuses 2.
    l.field(COACHLINE_FIELD(C, skyboxesmat)).atLeast(3);
    l.field(COACHLINE_FIELD(C, Audio));
    // With a test flag set, start() copies the number beside it over the player's selection.
    l.field(COACHLINE_FIELD(C, isTestingLevel));
    l.field(COACHLINE_FIELD(C, LevelNumber));
    l.field(COACHLINE_FIELD(C, isTestingBus));
    l.field(COACHLINE_FIELD(C, BusNumber));
    l.field(COACHLINE_FIELD(C, pause_Ad_Panel));
    l.field(COACHLINE_FIELD(C, rewardpanel));
    l.field(COACHLINE_FIELD(C, rewardPanelComplete));
    l.field(COACHLINE_FIELD(C, failtotalcoins));

    l.op("StartGamePlay", &C::StartGamePlay);
    l.op("SkipAnimatin", &C::SkipAnimatin);
    // Takes an argument, as do pickPassengersButton (an int) and CoRoutinePlayer (a string);
    // whatever calls them has to supply it.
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
    // The outcome is read from the two result panels, so this class keeps no separate flag for it.
    return kit::outcomeFromPanels(completepanel, fail_p);
}

// The leg the player drives now: none while the controls are hidden or the
// bus is held (an intro, a stop, a cut scene, the drop-off).
std::vector<GameplayController::ObjectRef> GameplayController::autoplayRoute() const {
    std::vector<ObjectRef> points;
    // Checked before busBody(), because bus() indexes Players with this value directly.
    if (!Players.inRange(Vehicalselection::_index)) return points;  // reported at scene start
    auto body = busBody();
    // The bus counts as held while it is kinematic or its drag is above 1; a drag of exactly 1
    // still counts as driving. The intro hides ui, which empties the route until introEndStep()
    // shows it for a player at the wheel.
    if (!ui || !ui->activeInHierarchy() || !body || body->isKinematic || body->drag > 1) return points;
    if (!routes.inRange(level())) return points;
    ObjectRef legs = routes[level()];
    const int leg = passengersBoarded_ ? 1 : 0;
    // A route with a single leg gives nothing once the passengers are aboard: leg 1 is not below a
    // count of 1.
    if (!legs || leg >= legs->childCount()) return points;
    return kit::waypointsOf(*legs->children()[static_cast<size_t>(leg)]);
}

// The buttons the level script shows, offered while shown and once more
// after they hide, so that the autoplay sees each appearance; a hidden button
// is not searched for every frame.
std::vector<std::string> GameplayController::autoplayControls() const {
    ObjectRef drive;
    // The drive button belongs to the man's own script, so it is fetched from there; without that
    // script the entry stays empty and counts as hidden.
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
        // Take a button visible on the first look and hidden from the second on: it is offered on
        // both, as the second still finds it in offeredControls_, and dropped on the third.
        if (isShown || wasShown) offered.emplace_back(name);
    }
    // Only what is visible now is kept; storing `offered` instead would keep a button on offer for
    // good once seen. Each call moves this memory on, so a second call in the same frame can use
    // up the extra offer.
    offeredControls_ = std::move(shownNow);
    return offered;
}

// simplemancontroller tells whether the player is on foot, while simpleman is the object that
// introEndStep() places and that is returned here.
GameplayController::ObjectRef GameplayController::autoplayWalker() const {
    if (simplemancontroller && simplemancontroller->activeInHierarchy()) return simpleman;
    return {};
}

// Only levels that start on foot have a boarding point. A caller gets nothing while the zone is
// hidden; introEndStep() shows it when the intro ends.
GameplayController::ObjectRef GameplayController::autoplayBoardingPoint() const {
    auto shot = route::introShot(level());
    if (!shot || !shot->onFoot) return {};
    ObjectRef zone = bustrigger.inRange(shot->footIndex) ? bustrigger[shot->footIndex] : ObjectRef();
    return zone && zone->activeInHierarchy() ? zone : ObjectRef();
}
