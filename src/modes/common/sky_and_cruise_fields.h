#pragma once

#include <concepts>
#include <memory>

#include "engine/game_object.h"
#include "engine/layout.h"
#include "engine/layout_list.h"
#include "engine/material.h"
#include "engine/material_field.h"

namespace modes {

// What the controllers with weather buttons and cruise bind alike (day city,
// race, parking, offroad): the weather effects over the level, the skies to
// pick from, and the cruise button with the accelerator it holds down.
struct SkyAndCruiseFields {
    engine::LayoutList<engine::GameObject> skyboxobjects;
    engine::LayoutList<std::shared_ptr<engine::Material>>
        skyboxesmat;  // day, evening, rainy, then the mode's own
    engine::Ref<engine::GameObject> cruizebtn;
    // The accelerator: the kit's pedal is this object's or one of its children's.
    engine::Ref<engine::GameObject> racebtn;
};

template <class C>
requires std::derived_from<C, SkyAndCruiseFields>
void describeSkyAndCruiseFields(engine::Layout<C>& l, int skyEffectCount) {
    using F = SkyAndCruiseFields;
    l.field(COACHLINE_FIELD(F, skyboxobjects)).atLeast(skyEffectCount);
    l.field(COACHLINE_FIELD(F, skyboxesmat)).atLeast(3);
    l.field(COACHLINE_FIELD(F, cruizebtn));
    l.field(COACHLINE_FIELD(F, racebtn));
}

}  // namespace modes
