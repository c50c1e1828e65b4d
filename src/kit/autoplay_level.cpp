/*
 * Connects the autoplay with the game's modes and levels: it keeps the registry of modes by name,
 * finds the running level's controller and reads the outcome from its panels. It also opens the
 * start-up scene when that is still needed. A mode has to be added before find can return it.
 */
#include "kit/autoplay_level.h"

#include <map>

#include "engine/engine.h"
#include "engine/scene_manager.h"

namespace kit {

std::vector<engine::Ref<engine::GameObject>> waypointsOf(const engine::Ref<engine::GameObject>& route) {
    std::vector<engine::Ref<engine::GameObject>> points;
    if (route)
        for (const auto& point : route->children()) points.emplace_back(*point);
    return points;
}

LevelOutcome outcomeFromPanels(const engine::Ref<engine::GameObject>& completePanel,
                               const engine::Ref<engine::GameObject>& failPanel) {
    if (completePanel && completePanel->activeInHierarchy()) return LevelOutcome::Complete;
    if (failPanel && failPanel->activeInHierarchy()) return LevelOutcome::Failed;
    return LevelOutcome::Playing;
}

namespace {
std::map<std::string, AutoplayMode, std::less<>>& modes() {
    // Created on first use, so modes can register during static initialisation, whatever the order
    // of the files.
    static std::map<std::string, AutoplayMode, std::less<>> all;
    return all;
}
}  // namespace

AutoplayLevel* findAutoplayLevel() {
    AutoplayLevel* found = nullptr;
    engine::SceneManager::forEachObject([&](engine::GameObject& o) {
        // AutoplayLevel is not itself a component type, so the cast looks across to the
        // controller's other base class.
        for (const auto& c : o.components())
            if (auto* level = dynamic_cast<AutoplayLevel*>(c.get())) {
                found = level;
                return false;
            }
        return true;
    });
    return found;
}

void AutoplayModes::add(AutoplayMode mode) {
    // The name is copied before the mode is moved from. Adding a name again replaces the earlier
    // mode.
    std::string name = mode.name;
    modes()[name] = std::move(mode);
}

bool AutoplayModes::openStartUp(int position) {
    auto& scenes = engine::Engine::current().scenes();
    bool servicesUp = false;
    // A single persistent object is enough to show that start-up has run, so the walk ends at the
    // first.
    scenes.persistent().forEachObject([&](engine::GameObject&) {
        servicesUp = true;
        return false;
    });
    return servicesUp || scenes.loadNow(position);
}

const AutoplayMode* AutoplayModes::find(std::string_view name) {
    auto it = modes().find(name);
    // The pointer stays valid as other modes are added, since a std::map does not move its
    // entries.
    return it == modes().end() ? nullptr : &it->second;
}

}  // namespace kit
