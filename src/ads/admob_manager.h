#pragma once

#include "engine/component.h"

// Kept so that layouts naming it load; the game behaves the same without it.
class AdmobManager : public engine::Component {
    COACHLINE_COMPONENT(AdmobManager)
};
