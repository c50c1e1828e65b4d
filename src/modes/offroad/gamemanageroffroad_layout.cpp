// What an offroad scene binds on its controller, and what the autoplay reads
// of the level.
#include "modes/common/passenger_complaint.h"
#include "modes/offroad/gamemanageroffroad.h"
#include "modes/offroad/offroad_levels.h"

// The minimum lengths follow from the fixed positions the mode's code indexes, so a larger index
// in kLevelStarts, kLevelSkips or Playeroffroad needs a larger minimum here. Lists indexed by
// level take levelsCount, since levels run from 0 to kLevelCount - 1.
void Gamemanageroffroad::describe(engine::Layout<Gamemanageroffroad>& l) {
    using C = Gamemanageroffroad;
    const int levelsCount = offroad::kLevelCount;
    modes::describeLevelControllerFields(l, {.levels = levelsCount,
                                             .vehicleChildPlaces = offroad::kVehicleChildPlaces,
                                             .sounds = offroad::kSoundCount});
    l.field(COACHLINE_FIELD(C, Level_cams)).atLeast(offroad::kCameraCount);
    l.field(COACHLINE_FIELD(C, destinationcam)).atLeast(2);
    // Poses 0 and 1 are where the vehicle is set down at the stops of levels 2 and 7.
    l.field(COACHLINE_FIELD(C, busposition)).atLeast(2);
    l.field(COACHLINE_FIELD(C, extraob)).atLeast(offroad::kExtraCount);
    l.field(COACHLINE_FIELD(C, instructionpanel)).atLeast(3);
    l.field(COACHLINE_FIELD(C, checkpoints)).atLeast(levelsCount);
    l.field(COACHLINE_FIELD(C, ballons)).atLeast(levelsCount);
    l.field(COACHLINE_FIELD(C, Traffic)).atLeast(levelsCount);
    l.field(COACHLINE_FIELD(C, idlepeople)).atLeast(offroad::kPeopleCount);
    l.field(COACHLINE_FIELD(C, walkpeople)).atLeast(offroad::kPeopleCount);
    // Level 2's stop swaps arrow 1 for arrow 2 and level 7's shows arrow 3, hence four entries.
    l.field(COACHLINE_FIELD(C, directionarrows)).atLeast(4);
    l.field(COACHLINE_FIELD(C, destinationpoint)).atLeast(3);
    modes::describeSkyAndCruiseFields(l, 2);
    l.field(COACHLINE_FIELD(C, elanbuttons)).atLeast(offroad::kAnnouncementCount);
    l.field(COACHLINE_FIELD(C, skipbtn));
    l.field(COACHLINE_FIELD(C, fogbtn));
    l.field(COACHLINE_FIELD(C, directionlight));
    l.field(COACHLINE_FIELD(C, v_panel));
    l.field(COACHLINE_FIELD(C, ratepanel));
    l.field(COACHLINE_FIELD(C, rewardpanel));
    l.field(COACHLINE_FIELD(C, rewardlevelcoins));
    l.field(COACHLINE_FIELD(C, rewardtotalcoins));
    l.field(COACHLINE_FIELD(C, timeTaken));
    l.field(COACHLINE_FIELD(C, passengertext));
    l.field(COACHLINE_FIELD(C, alltextspassengers)).atLeast(passengers::kComplaintCount);
    l.field(COACHLINE_FIELD(C, gamemusic)).atLeast(1);
    l.field(COACHLINE_FIELD(C, alltextsounds)).atLeast(passengers::kComplaintCount);
    l.field(COACHLINE_FIELD(C, Audio));
    l.field(COACHLINE_FIELD(C, myTime));

    l.op("skipbtnfun", &C::skipbtnfun);
    l.op("ShowTime", &C::ShowTime);
    // Playeroffroad invokes this operation by its string after a delay, so renaming it here alone
    // would cut the arrival off from the victory panel.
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
    // rewardfun shows completepanel, so a finished level counts only once the reward has been
    // taken, not when the victory panel appears.
    return kit::outcomeFromPanels(completepanel, fail_p);
}

// The leg after the stops boarded so far, while the controls are shown and
// the vehicle is not braked; none during an intro, a stop or the arrival.
std::vector<Gamemanageroffroad::ObjectRef> Gamemanageroffroad::autoplayRoute() const {
    std::vector<ObjectRef> points;
    if (!ui || !ui->activeInHierarchy() || !routes.inRange(level())) return points;
    auto body = vehicleBody();
    // Drag doubles as the sign of a stop: 0.01 while driving and 0.4 with the pedal up pass this
    // test, while the 10 set at a stop gives no waypoints. A kinematic body is one pinned in
    // place, as at a boarding stop.
    if (!body || body->isKinematic || body->drag >= offroad::kBrakeDrag) return points;
    ObjectRef legs = routes[level()];
    // legsDone_ is both the count of stops boarded and the index of the next leg: 0 drives the
    // route's first child, 1 the second. With two legs, a count of 2 is past the end and gives no
    // waypoints.
    if (!legs || legsDone_ >= legs->childCount()) return points;
    return kit::waypointsOf(*legs->children()[static_cast<size_t>(legsDone_)]);
}

// The player passes on the rating and takes the reward, so that the run
// opens no store page.
std::vector<std::string> Gamemanageroffroad::autoplayControls() const {
    // Odd levels show the rating panel first and need both buttons; even levels need the second
    // alone.
    return {"rateuslaterbtn", "rewardbtn"};
}
