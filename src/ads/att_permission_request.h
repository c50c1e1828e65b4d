#pragma once

#include "engine/component.h"

// Kept so that layouts naming it load; the game behaves the same without it.
class AttPermissionRequest : public engine::Component {
    COACHLINE_COMPONENT(AttPermissionRequest)
};
