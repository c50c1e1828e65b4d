// What a day city scene binds on its controller, and what the autoplay reads
// of the level.
#include "engine/rigidbody.h"
#include "menus/selection.h"
#include "modes/day/day_levels.h"
#include "modes/day/game_manager2.h"

// Binds the fields first and then the operations. A list's atLeast has to cover the highest fixed
// index used on it anywhere in the mode, because most of those uses index without a range test.
// Raise the count when code starts to use a higher entry.
void GameManager2::describe(engine::Layout<GameManager2>& l) {
    using C = GameManager2;
    constexpr int kLevels = day::kLevelCount;
    modes::describeLevelControllerFields(
        l, {.levels = kLevels, .vehicleChildPlaces = route::kBusChildPlaces, .sounds = day::kSoundCount});
    // One stop pose per level: passengerStop indexes it with LevelNo.
    l.field(COACHLINE_FIELD(C, pickpos)).atLeast(kLevels);
    // Player2 shows cameras 4, 5, 6 and 8 in its cut scenes, so the count has to be 9 or more.
    l.field(COACHLINE_FIELD(C, Level_cams)).atLeast(day::kCameraCount);
    // The highest entry Player2 uses is 12, the right turn sign, so the count has to be 13 or
    // more.
    l.field(COACHLINE_FIELD(C, extraob)).atLeast(day::kExtraCount);
    l.field(COACHLINE_FIELD(C, instructionpanel)).atLeast(3);
    l.field(COACHLINE_FIELD(C, cutscenes)).atLeast(2);
    l.field(COACHLINE_FIELD(C, traffic)).atLeast(kLevels);
    l.field(COACHLINE_FIELD(C, checkpoints)).atLeast(kLevels);
    // Entry 0 is shown at the end of the jump, and autoplayRoute reads it to tell that the jump is
    // over.
    l.field(COACHLINE_FIELD(C, destinationpoint)).atLeast(1);
    l.field(COACHLINE_FIELD(C, walkpeople)).atLeast(kLevels);
    l.field(COACHLINE_FIELD(C, idlepeople)).atLeast(kLevels);
    // The end of the jump swaps arrow 1 for arrow 11, so the count has to be 12 or more.
    l.field(COACHLINE_FIELD(C, directionarrows)).atLeast(day::kArrowCount);
    modes::describeSkyAndCruiseFields(l, 1);
    // Floor 0 goes with the day and evening skies, floor 1 with the rain.
    l.field(COACHLINE_FIELD(C, mainfloorcity)).atLeast(2);
    // Entry 0 is the pose the jump moves the vehicle to.
    l.field(COACHLINE_FIELD(C, positions)).atLeast(1);
    l.field(COACHLINE_FIELD(C, elanbuttons)).atLeast(day::kAnnouncementCount);
    l.field(COACHLINE_FIELD(C, mainrcc_cam));
    l.field(COACHLINE_FIELD(C, v_panel));
    l.field(COACHLINE_FIELD(C, ratepanel));
    l.field(COACHLINE_FIELD(C, rewardpanel));
    l.field(COACHLINE_FIELD(C, black_p));
    l.field(COACHLINE_FIELD(C, addcount));
    l.field(COACHLINE_FIELD(C, panelanim));
    l.field(COACHLINE_FIELD(C, skpbtn));
    l.field(COACHLINE_FIELD(C, enginebtn));
    l.field(COACHLINE_FIELD(C, btn2x));
    l.field(COACHLINE_FIELD(C, dooropen));
    l.field(COACHLINE_FIELD(C, pickdooropen));
    l.field(COACHLINE_FIELD(C, pickdoorclose));
    l.field(COACHLINE_FIELD(C, mobiledrag));
    l.field(COACHLINE_FIELD(C, directionlight));
    l.field(COACHLINE_FIELD(C, rewardlevelcoins));
    l.field(COACHLINE_FIELD(C, rewardtotalcoins));
    l.field(COACHLINE_FIELD(C, timeTaken));
    l.field(COACHLINE_FIELD(C, passengertext));
    l.field(COACHLINE_FIELD(C, policetext));
    l.field(COACHLINE_FIELD(C, alltextspassengers)).atLeast(5);
    l.field(COACHLINE_FIELD(C, gamemusic)).atLeast(1);
    l.field(COACHLINE_FIELD(C, alltextsounds)).atLeast(5);
    l.field(COACHLINE_FIELD(C, Audio));
    l.field(COACHLINE_FIELD(C, myTime));

    // The string is separate from the method pointer, so renaming a method does not rename its
    // operation. dooropenfun also refers to "complete" by its string.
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
    // The outcome is read from the panels, not from a flag. complete() leads to the reward panel
    // first and rewardfun shows completepanel, so the reward has to be collected before that panel
    // can report a win.
    return kit::outcomeFromPanels(completepanel, fail_p);
}

// The leg the player drives now: none while the controls are hidden or the
// vehicle is braked (the intro, the stop, a cut scene, the destination).
// Boarding ends with the level's checkpoints shown; the jump with the
// destination beyond it shown.
std::vector<GameManager2::ObjectRef> GameManager2::autoplayRoute() const {
    std::vector<ObjectRef> points;
    const int L = level();
    // These tests come before the indexing below; an empty result means there is nothing to drive
    // now.
    if (!day::inTable(L) || !Players.inRange(Vehicalselection::_index) || !routes.inRange(L)) return points;
    auto body = vehicleBody();
    // Player2::brake hides the controls and changes the drag together, but either sign alone is
    // enough to stop the autoplay here.
    if (!ui || !ui->activeInHierarchy() || !body || body->isKinematic || body->drag > 1) return points;
    ObjectRef legs = routes[L];
    if (!legs) return points;
    const bool boarded = checkpoints.inRange(L) && checkpoints[L] && checkpoints[L]->activeInHierarchy();
    const bool jumped =
        destinationpoint.inRange(0) && destinationpoint[0] && destinationpoint[0]->activeInHierarchy();
    // Child 0 leads to the stop, child 1 on from it, and child 2 on from the jump. With only two
    // children the leg stays 1 even when the destination is shown; with three it becomes 2.
    const int leg = !boarded ? 0 : (jumped && legs->childCount() > 2 ? 2 : 1);
    // Also covers a route with no children, where leg 0 is already past the end.
    if (leg >= legs->childCount()) return points;
    return kit::waypointsOf(*legs->children()[static_cast<size_t>(leg)]);
}

// The buttons the script shows, tapped as a player would: the engine, the
// door buttons, then "later" on the rating and "collect" on the reward, so
// that a run opens no store page.
std::vector<std::string> GameManager2::autoplayControls() const {
    // The door buttons appear one after another: passengerStop shows the first, oppendoor the
    // second once boarding is over, and Player2::destination the third.
    return {"enginebtn", "pickdooropen", "pickdoorclose", "dooropen", "rateuslaterbtn", "rewardbtn"};
}
