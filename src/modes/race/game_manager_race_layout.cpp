// What a race scene binds on its controller, and what the autoplay reads
// of the level.
#include "modes/race/game_manager_race.h"
#include "modes/race/race_levels.h"

#include <algorithm>

void GameManagerRace::describe(engine::Layout<GameManagerRace>& l) {
    using C = GameManagerRace;
    modes::describeLevelControllerFields(l, {.levels = race::kLevelCount,
                                             .vehicleChildPlaces = race::kVehicleChildPlaces,
                                             .sounds = race::kSoundCount});
    l.field(COACHLINE_FIELD(C, Level_cams)).atLeast(race::kLevelCount);
    l.field(COACHLINE_FIELD(C, destinationcam)).atLeast(race::kLevelCount);
    l.field(COACHLINE_FIELD(C, enemybus)).atLeast(race::kOpponentCount);
    modes::describeSkyAndCruiseFields(l, 1);
    l.field(COACHLINE_FIELD(C, v_panel));
    l.field(COACHLINE_FIELD(C, loseimg));
    l.field(COACHLINE_FIELD(C, counting));
    l.field(COACHLINE_FIELD(C, skipbtn));
    l.field(COACHLINE_FIELD(C, Timerimage));
    l.field(COACHLINE_FIELD(C, cermony));
    l.field(COACHLINE_FIELD(C, countdownText));
    l.field(COACHLINE_FIELD(C, countdownTime));
    l.field(COACHLINE_FIELD(C, Timerisrunning));
    l.field(COACHLINE_FIELD(C, Audio));

    l.op("SkipIntro", &C::SkipIntro);
    l.op("complete", &C::complete);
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
    l.op("speed1x", &C::speed1x);
    l.op("speed2x", &C::speed2x);
    l.op("speed3x", &C::speed3x);
    l.op("Cruze", &C::Cruze);
    l.op("Cruzeoff", &C::Cruzeoff);
    l.op("soundon", &C::soundon);
    l.op("soundoff", &C::soundoff);
}

// ---- The autoplay's view ----

kit::LevelOutcome GameManagerRace::autoplayOutcome() const {
    return kit::outcomeFromPanels(completepanel, fail_p);
}

// The racing line while the controls are shown: none during the intro and
// once the level is decided.
std::vector<GameManagerRace::ObjectRef> GameManagerRace::autoplayRoute() const {
    std::vector<ObjectRef> points;
    if (!ui || !ui->activeInHierarchy() || !routes.inRange(level())) return points;
    return kit::waypointsOf(routes[level()]);
}

// Quicker than every opponent, and well inside each checkpoint's time.
float GameManagerRace::autoplaySpeed() const {
    return 60;
}

std::optional<kit::RaceStanding> GameManagerRace::raceStanding() const {
    auto plan = race::levelPlan(level());
    if (!plan || !ui || !ui->activeInHierarchy() || result_ != Result::Racing) return std::nullopt;
    if (plan->kind == race::Kind::TimeTrial) {
        // The level's own "Time: Ns" label is the trial's clock; a second one
        // beside it would only make the player read the time twice.
        if (countdownText && countdownText->object().activeInHierarchy()) return std::nullopt;
        kit::RaceStanding s;
        s.timeLeft = std::max(0.0f, countdownTime);
        return s;
    }
    ObjectRef player = vehicle();
    if (!player || !routes.inRange(level())) return std::nullopt;
    std::vector<engine::Vec3> road, opponents;
    for (const auto& point : kit::waypointsOf(routes[level()]))
        if (point) road.push_back(point->transform().position());
    for (int k = 0; k < plan->opponentCount; ++k) {
        const int index = plan->opponents[static_cast<size_t>(k)];
        if (!enemybus.inRange(index)) continue;
        if (ObjectRef opponent = enemybus[index]) opponents.push_back(opponent->transform().position());
    }
    return kit::standingOnRoad(road, player->transform().position(), opponents);
}
