#pragma once

#include <functional>

// The ad placements the route level asks for. Each forwards to the game's
// placement policy, which decides whether anything is shown; the level
// never waits for an ad, only its own fixed delays.
namespace route::ads {

void level_complete_inter();
void level_fail_inter();
void level_pause_inter();
void level_restart_inter();
void level_next_inter();
void gameplay_inter();
void show_simple_inter();
// The remote flag of the timed in-level interstitial.
bool gameplayInterEnabled();
// A rewarded ad with a reward callback and no failure callback.
void show_rewarded_ad(std::function<void()> reward);

}  // namespace route::ads
