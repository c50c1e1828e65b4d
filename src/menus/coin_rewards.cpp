#include "menus/coin_rewards.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ads/callads.h"
#include "engine/prefs.h"
#include "engine/time.h"
#include "shell/saved_keys.h"

namespace menus {

namespace {
double roundHalfToEven(double value) {
    const double below = std::floor(value);
    const double fraction = value - below;
    if (fraction > 0.5) return below + 1;
    if (fraction < 0.5) return below;
    return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

std::string withDollar(int value) {
    return std::to_string(value) + " $";
}
}  // namespace

void grantRewardedCoins() {
    coins::grantRewarded(kRewardedCoins);
}

engine::Routine showRewardPanel(engine::Ref<engine::GameObject> rewardpanel) {
    co_await engine::wait(0.5);
    rewardpanel.show();
    co_await engine::wait(2);
    rewardpanel.hide();
}

std::string congratsText(int coins) {
    return "<color=#3AFF00>Congrats!</color> You earn " + std::to_string(coins) + " coins";
}

int countUpValue(int from, int amount, double progress) {
    const double shown = roundHalfToEven(from + amount * std::clamp(progress, 0.0, 1.0));
    // The balance saturates at the ends of its 32-bit range; so does the display on the way there.
    return static_cast<int>(
        std::clamp<double>(shown, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

engine::Routine payFreeCoins(FreeCoinWidgets widgets, int coins) {
    widgets.rewardcoins->text = congratsText(coins);
    widgets.golads.show();
    co_await engine::wait(2);
    // Nothing hangs on the ad: the coins come whatever it does, and are paid as it is asked for, so that
    // a scene change or a stopped clock while it shows cannot lose them.
    if (auto ads = callads::Instance()) ads->show_rewarded_ad([] {}, nullptr);
    const int before = coins::balance();
    coins::grantRewarded(coins);
    engine::Prefs::save();
    co_await engine::wait(0.05);
    widgets.golads.hide();
    widgets.rewardpanel.show();
    co_await engine::wait(2);
    double elapsed = 0;
    for (;;) {
        elapsed += engine::Time::deltaTime();
        if (elapsed >= kCountUpSeconds) break;
        widgets.totalCoins->text = withDollar(countUpValue(before, coins, elapsed / kCountUpSeconds));
        co_await engine::nextFrame();
    }
    widgets.totalCoins->text = withDollar(countUpValue(before, coins, 1));
    widgets.rewardpanel.hide();
}

}  // namespace menus
