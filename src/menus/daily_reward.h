#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/game_object.h"
#include "engine/layout_list.h"
#include "engine/routine.h"
#include "engine/wall_clock.h"
#include "engine/widgets.h"

// The daily reward ("DailyReward"): pays the current day's coins once every
// 24 hours of the local clock, cycling through its row of day tiles; a
// countdown shows the time to the next claim.
class DailyReward : public engine::Component {
    COACHLINE_COMPONENT(DailyReward)
  public:
    using TimePoint = engine::WallClock::TimePoint;

    engine::LayoutList<engine::GameObject> rewardDays;
    engine::LayoutList<int> rewardCoins;
    int currentDay = 0;
    // Empty until the first claim: the reward is ready at once.
    std::optional<TimePoint> lastClaimTime;
    const std::chrono::seconds rewardInterval{std::chrono::hours(24)};

    engine::Ref<engine::GameObject> claimButton;
    engine::Ref<engine::GameObject> okayButton;
    engine::Ref<engine::GameObject> timerPanel;
    engine::Ref<engine::Text> timerText;
    engine::Ref<engine::GameObject> claimYourRewardpanel;
    engine::Ref<engine::GameObject> rewardPanel;
    engine::Ref<engine::Text> rewardText;
    engine::Ref<engine::Text> totalCoinsText;
    engine::Ref<engine::GameObject> loadingpanel;
    engine::Ref<engine::GameObject> dailyrewardpanel;
    engine::Ref<engine::GameObject> DailyrewardMainPanel;

    void ClaimReward();
    void CloseRewardPanel();
    void loadscene();

    bool rewardReady() const;
    // "{0:D2}:{1:D2}:{2:D2}": hours, minutes and seconds, two digits at least.
    // The claim time kept for a player who never claimed: the earliest time the saved text can hold.
    static constexpr std::string_view kNeverClaimed = "0001-01-01 00:00:00";
    static std::string countdownText(std::chrono::seconds remaining);

    static void describe(engine::Layout<DailyReward>& l);

  protected:
    void start() override;
    void update() override;
    void applicationPause(bool paused) override;

  private:
    engine::Routine openingSequence();
    void loadProgress();
    void loadDay();
    void layOutDays();
    void showClaimState();
    void showWaitingState();
    void showBalance();
    TimePoint now() const;

    std::vector<engine::Color> tileColors_;  // as laid out, for days not yet paid
};
