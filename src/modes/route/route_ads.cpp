/*
 * Passes each ad request to a callads::Placements made for that one call, so no state is kept
 * here; gameplayInterEnabled reads a config flag instead.
 */
#include "modes/route/route_ads.h"

#include "ads/callads.h"

namespace route::ads {

void level_complete_inter() {
    callads::Placements().level_complete_inter();
}
void level_fail_inter() {
    callads::Placements().level_fail_inter();
}
void level_pause_inter() {
    callads::Placements().level_pause_inter();
}
void level_restart_inter() {
    callads::Placements().level_restart_inter();
}
void level_next_inter() {
    callads::Placements().level_next_inter();
}
void gameplay_inter() {
    callads::Placements().gameplay_inter();
}
void show_simple_inter() {
    callads::Placements().show_simple_inter();
}
bool gameplayInterEnabled() {
    return callads::GetBoolConfig("gameplay_inter");
}
// The callback is moved on, so whatever it captures must stay valid until it runs.
void show_rewarded_ad(std::function<void()> reward) {
    callads::Placements().show_rewarded_ad(std::move(reward), nullptr);
}

}  // namespace route::ads
