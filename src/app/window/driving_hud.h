#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/window/ui_layout.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "kit/race_standing.h"

struct ImDrawList;
struct ImFont;
namespace kit {
class DrivingControls;
}

namespace app::window {

// What a driver reads at a glance, on every driving screen: the speed and
// the gear, and a small map of the level's route (seen from above, north up)
// with the bus and the next point to drive to; in a race the player's place
// and the gap, in a time trial the time left, large.
struct HudState {
    bool driving = false;  // a level with a player bus is on, and someone is at its wheel
    float kmh = 0;
    int gear = 1;  // -1 reverse, 0 neutral
    bool engineOn = true;
    std::vector<engine::Vec2> route;  // ground positions (x, z) in driving order
    engine::Vec2 bus;
    engine::Vec2 busForward{0, 1};
    std::optional<engine::Vec2> next;
    std::optional<kit::RaceStanding> race;  // in races and time trials
    std::optional<engine::Vec2> mapCorner;  // the map's top left in window pixels; unset: top right
    std::optional<ScreenRect> dial;         // the speed dial's place; unset: its usual one
};

// Where the small map goes: of the spots a driving screen leaves for it (the
// top right under the counters first, the top right corner, the top left, the
// left side, the right side lower down; never the middle, where the road ahead
// and the bus are), the first that the shown buttons and labels cover least;
// `side` is the map's size in pixels. Widgets larger than a third of the window
// (panels, backdrops) do not count.
engine::Vec2 mapSpot(const std::vector<ScreenRect>& covered, const Canvas& canvas, float side);

// Where the speed dial goes: on the bottom edge, at its usual place (between the steering pedals on the
// left and the middle's engine button) where it fits; where the bottom row's controls leave less room
// (a 4:3 window), moved into the room they leave, and smaller, down to half its size. `covered` as for
// the map.
ScreenRect dialSpot(const std::vector<ScreenRect>& covered, const Canvas& canvas);

// A race's standing as the HUD writes it: "2/4" and "+35 m" (to the bus
// ahead) or "-12 m" (the lead over the one behind), "level" side by side; a time
// trial's clock as "0:42".
std::string positionText(const kit::RaceStanding& race);
std::string gapText(const kit::RaceStanding& race);
std::string timeLeftText(float seconds);

// The gear as the dial shows it: "R", "N", "1" … .
const char* gearName(int gear);

// The route point the bus drives to next: the end of the leg nearest to it.
std::optional<engine::Vec2> nextRoutePoint(const std::vector<engine::Vec2>& route, engine::Vec2 bus);

// Gathers the HUD's state from the player's bus and the level; the route is
// looked up again at most four times a second.
class DrivingHud {
  public:
    HudState read(double gameTime);
    // Finds the map's spot and the speed dial's among the widgets on screen, at most twice a second.
    void placeMap(HudState& state, const std::vector<UiElement>& widgets, const Canvas& canvas,
                  double gameTime);
    void draw(ImDrawList& list, ImFont* font, const HudState& state, const Canvas& canvas) const;
    // A driving level was on when the state was last read.
    bool levelOn() const { return levelOn_; }

  private:
    std::vector<engine::Vec2> route_;
    double routeReadAt_ = -1e9;
    bool levelOn_ = false;
    std::vector<engine::Ref<kit::DrivingControls>> controls_;  // the level's, looked up with the route
    std::optional<engine::Vec2> mapCorner_;
    std::optional<ScreenRect> dial_;
    double mapPlacedAt_ = -1e9;
};

}  // namespace app::window
