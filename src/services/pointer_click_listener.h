#pragma once

#include "engine/widgets.h"

// A tap area that code listens to: a button with no bound operations, so
// the window's pointer and a script's `tap` reach it like any other button.
class PointerClickListener : public engine::Button {
    COACHLINE_COMPONENT(PointerClickListener)
};
