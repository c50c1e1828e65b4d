/*
 * The button is resolved once in awake, and every enable then switches it off and hides its
 * descendants from a freshly gathered depth-first list.
 */
#include "ads/reward_ready_check.h"

#include "engine/log.h"

namespace {

void collect(engine::GameObject& object, std::vector<engine::Ref<engine::GameObject>>& out) {
    out.emplace_back(object);
    for (const auto& child : object.children()) collect(*child, out);
}

}  // namespace

void RewardReadyCheck::describe(engine::Layout<RewardReadyCheck>& l) {
    l.field(COACHLINE_FIELD(RewardReadyCheck, RewardedBtn));
    l.field(COACHLINE_FIELD(RewardReadyCheck, RecheckTime));
}

void RewardReadyCheck::awake() {
    if (!RewardedBtn) RewardedBtn = getComponent<engine::Button>();
}

void RewardReadyCheck::onEnable() {
    if (!RewardedBtn) {
        engine::Log::error("RewardReadyCheck on \"" + object().path() +
                           "\": there is no rewarded button to make inert; skipped");
        return;
    }
    RewardedBtn->interactable = false;
    engine::GameObject& button = RewardedBtn->object();
    // A button with no children leaves early, so heirarchy keeps whatever it held before.
    if (button.childCount() == 0) return;
    heirarchy.clear();
    collect(button, heirarchy);
    // Index 0 is the button's own object, which stays visible; hiding starts with its first
    // descendant.
    for (size_t i = 1; i < heirarchy.size(); ++i) heirarchy[i].hide();
}
