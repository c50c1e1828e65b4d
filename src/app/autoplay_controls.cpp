/*
 * Looks up a control's candidates once per scene load and tests on every request which of them can
 * be pressed now. Whether a button is pressable is never cached, only the list of objects to ask.
 */
#include "app/autoplay_controls.h"

#include "engine/scene_manager.h"

namespace app {

using engine::Button;
using engine::GameObject;
using engine::Ref;

const AutoplayControls::Candidates& AutoplayControls::candidates(std::string_view control) {
    // A changed load count drops all lists, since their references belong to the earlier scene.
    if (gatheredAtLoad_ != scenes_.loadsCompleted()) {
        byControl_.clear();
        gatheredAtLoad_ = scenes_.loadsCompleted();
    }
    if (auto it = byControl_.find(control); it != byControl_.end()) return it->second;
    Candidates found;
    engine::SceneManager::forEachObject([&](GameObject& o) {
        if (o.name() == control) found.named.emplace_back(o);
        if (auto b = o.get<Button>())
            for (const auto& binding : b->onClick)
                if (binding.operation == control) {
                    // One matching binding is enough; stopping here lists the button once.
                    found.bound.push_back(b);
                    break;
                }
        return true;
    });
    return byControl_.emplace(std::string(control), std::move(found)).first->second;
}

Ref<Button> AutoplayControls::pressable(std::string_view control) {
    const Candidates& c = candidates(control);
    // Objects with the control's name take precedence even when none is pressable, so bound
    // buttons are not tried then.
    if (!c.named.empty()) {
        for (const auto& o : c.named)
            if (o)
                if (auto b = o->get<Button>(); b && b->pressable()) return b;
        return {};
    }
    for (const auto& b : c.bound)
        if (b && b->pressable()) return b;
    return {};
}

}  // namespace app
