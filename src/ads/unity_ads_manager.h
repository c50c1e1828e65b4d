#pragma once

#include "engine/component.h"

// Kept so that layouts naming it load; the game behaves the same without it.
class UnityAdsManager : public engine::Component {
    COACHLINE_COMPONENT(UnityAdsManager)
};
