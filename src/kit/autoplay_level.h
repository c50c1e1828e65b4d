#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/game_object.h"
#include "kit/race_standing.h"

namespace kit {

enum class LevelOutcome { Playing, Complete, Failed };

// What a driving mode's level controller tells the autoplay, which plays a
// level as a player would: whether the level is won or lost yet, the route
// to drive, the controls its script shows, and where a level that starts on
// foot has the driver walk to. A controller implements it beside
// engine::Component; the autoplay finds it in the loaded scenes.
class AutoplayLevel {
  public:
    virtual ~AutoplayLevel() = default;
    virtual LevelOutcome autoplayOutcome() const = 0;
    // The current level's route: waypoints in driving order. It may change as
    // the level goes on; the autoplay follows the latest.
    virtual std::vector<engine::Ref<engine::GameObject>> autoplayRoute() const = 0;
    // Buttons by object name or bound operation: each is tapped as soon as it
    // is shown and interactable (again each time it reappears).
    virtual std::vector<std::string> autoplayControls() const { return {}; }
    // On a level that starts on foot: the walking driver while he is shown,
    // and the point he walks to (his boarding zone).
    virtual engine::Ref<engine::GameObject> autoplayWalker() const { return {}; }
    virtual engine::Ref<engine::GameObject> autoplayBoardingPoint() const { return {}; }
    virtual float autoplaySpeed() const { return 40; }  // km/h
    // In a race or a time trial while the player drives: his standing, for the HUD.
    virtual std::optional<RaceStanding> raceStanding() const { return std::nullopt; }
};

// The outcome most levels show: won while the complete panel is up (even
// over the fail panel: a completion pays and records the level), lost while
// the fail panel is.
LevelOutcome outcomeFromPanels(const engine::Ref<engine::GameObject>& completePanel,
                               const engine::Ref<engine::GameObject>& failPanel);

// A route laid out as the children of one object, in driving order; none for an empty handle.
std::vector<engine::Ref<engine::GameObject>> waypointsOf(const engine::Ref<engine::GameObject>& route);

// The first AutoplayLevel among the components of the loaded scenes.
AutoplayLevel* findAutoplayLevel();

// How each mode starts one of its levels: select it and load its scene.
// Modes register themselves with their registration function.
struct AutoplayMode {
    std::string name;
    int levelCount = 0;
    std::function<bool(int levelIndex)> start;  // the index counts from 0
};

class AutoplayModes {
  public:
    static void add(AutoplayMode mode);
    static const AutoplayMode* find(std::string_view name);
    // Loads the start-up scene at `position` as a player's first start does, unless its
    // services and ads already outlive it from an earlier start: loading it again would make
    // a second set of them, each asking the ad SDK to start once more.
    static bool openStartUp(int position);
};

}  // namespace kit
