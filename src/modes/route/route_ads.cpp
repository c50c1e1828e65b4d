#include "modes/route/route_ads.h"

#include "ads/callads.h"

namespace route::ads {

void level_complete_inter() {
    callads::Instance()->level_complete_inter();
}
void level_fail_inter() {
    callads::Instance()->level_fail_inter();
}
void level_pause_inter() {
    callads::Instance()->level_pause_inter();
}
void level_restart_inter() {
    callads::Instance()->level_restart_inter();
}
void level_next_inter() {
    callads::Instance()->level_next_inter();
}
void gameplay_inter() {
    callads::Instance()->gameplay_inter();
}
void show_simple_inter() {
    callads::Instance()->show_simple_inter();
}
bool gameplayInterEnabled() {
    return callads::GetBoolConfig("gameplay_inter");
}
void show_rewarded_ad(std::function<void()> reward) {
    callads::Instance()->show_rewarded_ad(std::move(reward), nullptr);
}

}  // namespace route::ads
