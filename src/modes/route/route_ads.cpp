#include "modes/route/route_ads.h"

#if __has_include("ads/callads.h")
#include "ads/callads.h"
#define ROUTE_HAS_ADS 1
#else
#include <set>
#include <string>

#include "engine/log.h"
#define ROUTE_HAS_ADS 0
#endif

namespace route::ads {

#if ROUTE_HAS_ADS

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

#else

// This build has no ads layer: every placement is reported once and skipped.
namespace {
void missing(const char* placement) {
    static std::set<std::string> reported;
    if (reported.insert(placement).second)
        engine::Log::warning(std::string("No ads layer in this build: the placement ") + placement +
                             " is skipped");
}
}  // namespace

void level_complete_inter() {
    missing("level_complete_inter");
}
void level_fail_inter() {
    missing("level_fail_inter");
}
void level_pause_inter() {
    missing("level_pause_inter");
}
void level_restart_inter() {
    missing("level_restart_inter");
}
void level_next_inter() {
    missing("level_next_inter");
}
void gameplay_inter() {
    missing("gameplay_inter");
}
void show_simple_inter() {
    missing("show_simple_inter");
}
bool gameplayInterEnabled() {
    missing("gameplay_inter");
    return false;
}
void show_rewarded_ad(std::function<void()>) {
    missing("show_rewarded_ad");
}

#endif

}  // namespace route::ads
