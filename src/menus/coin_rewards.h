#pragma once

#include <string>

#include "engine/game_object.h"
#include "engine/routine.h"
#include "engine/widgets.h"

// Coins the menus hand out: the rewarded 100 and the free-coin flow with its
// counting balance, shared by the main menu and the bus garage.
namespace menus {

inline constexpr int kRewardedCoins = 100;
inline constexpr double kCountUpSeconds = 1.2;

// The rewarded 100 coins, granted and paid at once (coins::grantRewarded):
// they do not wait on the screen that asked, which may be gone by then.
void grantRewardedCoins();
// What the screen shows of it: waits 0.5 s, shows the panel, hides it 2 s later.
engine::Routine showRewardPanel(engine::Ref<engine::GameObject> rewardpanel);

// "<color=#3AFF00>Congrats!</color> You earn 250 coins".
std::string congratsText(int coins);

// The balance shown part way through the count-up: from + amount × progress
// (progress clamped to 0…1), rounded to the nearest whole coin with ties to
// the even neighbour, so that the count lands where the player was paid.
int countUpValue(int from, int amount, double progress);

struct FreeCoinWidgets {
    engine::Ref<engine::Text> rewardcoins;
    engine::Ref<engine::GameObject> golads;
    engine::Ref<engine::GameObject> rewardpanel;
    engine::Ref<engine::Text> totalCoins;
};

// The free-coin flow: announce, ask for the rewarded ad and at once pay and
// flush (whatever the ad does, the coins are paid), then count the balance
// up on screen over 1.2 s.
engine::Routine payFreeCoins(FreeCoinWidgets widgets, int coins);

}  // namespace menus
