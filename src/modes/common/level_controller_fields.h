#pragma once

#include <concepts>
#include <span>

#include "engine/audio.h"
#include "engine/child_place.h"
#include "engine/game_object.h"
#include "engine/layout.h"
#include "engine/layout_list.h"
#include "engine/widgets.h"

namespace modes {

// What every driving controller binds from its scene alike: the level roots
// and start poses, the vehicles, the autoplay's routes, the driving controls
// and camera, the results and pause panels, the loading cover, the coin texts
// and the sound list.
struct LevelControllerFields {
    engine::LayoutList<engine::GameObject> levels;
    engine::LayoutList<engine::GameObject> startpos;
    engine::LayoutList<engine::GameObject> Players;  // one vehicle per garage index
    // Per level, the waypoints the autoplay drives; how they split into legs is the mode's.
    engine::LayoutList<engine::GameObject> routes;

    engine::Ref<engine::GameObject> ui;
    engine::Ref<engine::GameObject> rcc_cam;
    engine::Ref<engine::GameObject> completepanel;
    engine::Ref<engine::GameObject> pause_p;
    engine::Ref<engine::GameObject> fail_p;
    engine::Ref<engine::GameObject> addloadingpannel;
    engine::Ref<engine::Text> levelcoins;
    engine::Ref<engine::Text> totalcoins;

    engine::LayoutList<engine::AudioSource> allsounds;
};

// The lists a mode's logic indexes: one level root and start pose per level,
// the children it reaches on each vehicle, and its sounds.
struct LevelControllerCounts {
    int levels = 0;
    std::span<const engine::ChildPlace> vehicleChildPlaces;
    int sounds = 0;
};

template <class C>
requires std::derived_from<C, LevelControllerFields>
void describeLevelControllerFields(engine::Layout<C>& l, const LevelControllerCounts& counts) {
    using F = LevelControllerFields;
    l.field(COACHLINE_FIELD(F, levels)).atLeast(counts.levels);
    l.field(COACHLINE_FIELD(F, startpos)).atLeast(counts.levels);
    l.field(COACHLINE_FIELD(F, Players)).atLeast(1).childPlaces(counts.vehicleChildPlaces);
    l.field(COACHLINE_FIELD(F, routes));
    l.field(COACHLINE_FIELD(F, ui));
    l.field(COACHLINE_FIELD(F, rcc_cam));
    l.field(COACHLINE_FIELD(F, completepanel));
    l.field(COACHLINE_FIELD(F, pause_p));
    l.field(COACHLINE_FIELD(F, fail_p));
    l.field(COACHLINE_FIELD(F, addloadingpannel));
    l.field(COACHLINE_FIELD(F, levelcoins));
    l.field(COACHLINE_FIELD(F, totalcoins));
    l.field(COACHLINE_FIELD(F, allsounds)).atLeast(counts.sounds);
}

}  // namespace modes
