/*
 * Pays a day's coins once per interval and switches the screen between a claim state and a
 * countdown. start() loads the saved claim time and day, lays out the tiles and picks the state;
 * update() checks the clock every frame after that. ClaimReward() credits the coins, stores the
 * time and moves to the next day. lastClaimTime and currentDay drive all of it, and an empty
 * lastClaimTime means the reward is ready.
 */
#include "menus/daily_reward.h"

#include <cstdio>

#include "ads/callads.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "menus/screen_setup.h"
#include "shell/saved_keys.h"
#include "shell/scene_names.h"

namespace {
constexpr float kPaidGrey = 130.0f / 255.0f;
}

DailyReward::TimePoint DailyReward::now() const {
    return engine::Engine::current().wallClock().now();
}

void DailyReward::start() {
    loadingpanel.show();
    startRoutine(openingSequence());
    menus::setMasterVolume(1);
    // Must run before layOutDays() greys any tile. A missing tile or image still adds a white
    // entry, so the indexes match rewardDays.
    for (const auto& tile : rewardDays) {
        auto image = tile ? tile->get<engine::Image>() : engine::Ref<engine::Image>();
        tileColors_.push_back(image ? image->color : engine::Color{1, 1, 1, 1});
    }
    // Comes first: layOutDays() needs currentDay and rewardReady() needs lastClaimTime.
    loadProgress();
    layOutDays();
    if (rewardReady())
        showClaimState();
    else
        showWaitingState();
    showBalance();
    callads::Placements().show_top_banner();
}

// Runs beside the rest of start(): the ad is asked for after 3 s and the panel replaces the
// loading screen 1 s later, whatever the ad does.
engine::Routine DailyReward::openingSequence() {
    co_await engine::wait(3);
    callads::Placements().daily_reward_inter();
    co_await engine::wait(1);
    loadingpanel.hide();
    dailyrewardpanel.show();
}

void DailyReward::loadProgress() {
    lastClaimTime.reset();
    if (engine::Prefs::hasKey(keys::kLastClaimTime)) {
        const std::string saved = engine::Prefs::getString(keys::kLastClaimTime);
        // applicationPause() writes this text for a player without a claim; lastClaimTime stays
        // empty and no error is logged.
        if (saved == kNeverClaimed) return loadDay();
        lastClaimTime = engine::WallClock::parseLocal(saved);
        if (!lastClaimTime)
            engine::Log::error("DailyReward: the saved \"" + std::string(keys::kLastClaimTime) + "\" (\"" +
                               saved + "\") is not a local date and time; the reward is ready");
    }
    loadDay();
}

void DailyReward::loadDay() {
    currentDay = engine::Prefs::getInt(keys::kCurrentDay, keys::kCurrentDayDefault);
    // Without tiles no day can be in range, so the saved value is left as it is and ClaimReward()
    // refuses to pay.
    if (!rewardDays.empty() && (currentDay < 0 || currentDay >= rewardDays.size())) {
        // Only a layout with fewer days than before gets here: start the cycle again.
        engine::Log::error("DailyReward: the saved \"" + std::string(keys::kCurrentDay) + "\" (" +
                           std::to_string(currentDay) + ") is not one of the " +
                           std::to_string(rewardDays.size()) +
                           " reward days; the cycle starts again at day 0");
        currentDay = 0;
    }
}

bool DailyReward::rewardReady() const {
    // The empty case is tested first, as the subtraction needs a value. With the clock set back
    // behind the claim the difference is negative, so the reward waits.
    return !lastClaimTime || now() - *lastClaimTime >= rewardInterval;
}

void DailyReward::layOutDays() {
    const engine::Color grey{kPaidGrey, kPaidGrey, kPaidGrey, 1};
    // With currentDay 2, tiles 0 and 1 turn grey, the later ones keep their own colour, and only
    // tile 2 gets its first child shown below.
    for (int i = 0; i < rewardDays.size(); ++i) {
        engine::Ref<engine::GameObject> tile = rewardDays[i];
        if (!tile) continue;
        tile->child(0).hide();
        // Days not yet paid take back their own colour, so a new cycle starts ungreyed.
        if (auto image = tile->get<engine::Image>())
            image->color = i < currentDay ? grey : tileColors_[static_cast<size_t>(i)];
    }
    if (currentDay < rewardDays.size()) {
        if (engine::Ref<engine::GameObject> today = rewardDays[currentDay]) today->child(0).show();
    }
}

void DailyReward::showClaimState() {
    claimButton.show();
    claimYourRewardpanel.show();
    okayButton.hide();
    timerPanel.hide();
}

void DailyReward::showWaitingState() {
    claimButton.hide();
    claimYourRewardpanel.hide();
    okayButton.show();
    timerPanel.show();
}

void DailyReward::showBalance() {
    totalCoinsText->text = "Coins: " + std::to_string(coins::balance());
}

std::string DailyReward::countdownText(std::chrono::seconds remaining) {
    // Whole hours, not the hours of the day: a clock set back shows more than 24.
    const auto hours = std::chrono::duration_cast<std::chrono::hours>(remaining);
    // Each unit is taken from what the larger ones leave: 90061 s is 25 hours, 1 minute and 1
    // second, shown as 25:01:01.
    const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(remaining - hours);
    const auto seconds = remaining - hours - minutes;
    char text[48];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(hours.count()),
                  static_cast<long long>(minutes.count()), static_cast<long long>(seconds.count()));
    return text;
}

void DailyReward::update() {
    // Not being ready implies that lastClaimTime holds a value, so it can be dereferenced below.
    if (!rewardReady()) {
        // The components of what is left, cut (not rounded) to the second: 23:59:59 just after a claim.
        const auto remaining =
            std::chrono::duration_cast<std::chrono::seconds>(rewardInterval - (now() - *lastClaimTime));
        // With less than a second left the cut gives 0, so the claim state appears then instead of
        // a 00:00:00 countdown.
        if (remaining.count() <= 0)
            showClaimState();
        else
            timerText->text = countdownText(remaining);
    }
    if (rewardReady()) showClaimState();
}

void DailyReward::ClaimReward() {
    if (rewardDays.empty()) {
        engine::Log::error("DailyReward.rewardDays: no reward days are laid out; nothing is paid");
        return;
    }
    // Read before currentDay advances, so the coins belong to the day shown as today.
    const int amount = rewardCoins[currentDay];
    coins::credit(amount);
    rewardText->text = "You earned " + std::to_string(amount) + " coins!";
    rewardPanel.show();
    // Whole seconds: the saved text holds no more, and the countdown should agree with it.
    lastClaimTime = std::chrono::floor<std::chrono::seconds>(now());
    engine::Prefs::setString(keys::kLastClaimTime, engine::WallClock::formatLocal(*lastClaimTime));
    // Wraps to a new cycle: with 7 tiles, day 6 leads to day 0. The empty check above keeps the
    // divisor from being zero.
    currentDay = (currentDay + 1) % rewardDays.size();
    engine::Prefs::setInt(keys::kCurrentDay, currentDay);
    // Flushed once both the claim time and the next day are set, so a restart finds the two in
    // step.
    engine::Prefs::save();
    showBalance();
    // Needs the advanced currentDay: the tile just paid turns grey and the marker moves on.
    layOutDays();
    showWaitingState();
}

void DailyReward::applicationPause(bool paused) {
    // Saves on the way into a pause only; coming back writes nothing.
    if (!paused) return;
    engine::Prefs::setString(keys::kLastClaimTime, lastClaimTime
                                                       ? engine::WallClock::formatLocal(*lastClaimTime)
                                                       : std::string(kNeverClaimed));
    engine::Prefs::save();
}

void DailyReward::CloseRewardPanel() {
    DailyrewardMainPanel.hide();
}

void DailyReward::loadscene() {
    menus::loadScene(scenes::kMainMenu);
}

void DailyReward::describe(engine::Layout<DailyReward>& l) {
    using C = DailyReward;
    // ClaimReward() divides by the size of this list and indexes the next one, so each asks for at
    // least one entry.
    l.field(COACHLINE_FIELD(C, rewardDays)).atLeast(1);
    l.field(COACHLINE_FIELD(C, rewardCoins)).atLeast(1);
    l.field(COACHLINE_FIELD(C, claimButton));
    l.field(COACHLINE_FIELD(C, okayButton));
    l.field(COACHLINE_FIELD(C, timerPanel));
    l.field(COACHLINE_FIELD(C, timerText));
    l.field(COACHLINE_FIELD(C, claimYourRewardpanel));
    l.field(COACHLINE_FIELD(C, rewardPanel));
    l.field(COACHLINE_FIELD(C, rewardText));
    l.field(COACHLINE_FIELD(C, totalCoinsText));
    l.field(COACHLINE_FIELD(C, loadingpanel));
    l.field(COACHLINE_FIELD(C, dailyrewardpanel));
    l.field(COACHLINE_FIELD(C, DailyrewardMainPanel));
    l.op("ClaimReward", &C::ClaimReward);
    l.op("CloseRewardPanel", &C::CloseRewardPanel);
    l.op("loadscene", &C::loadscene);
}
