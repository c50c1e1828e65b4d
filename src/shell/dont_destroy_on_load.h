#pragma once

#include "engine/component.h"

// Keeps its object across scene loads from the start of its scene on.
class DontDestroyOnLoad : public engine::Component {
    COACHLINE_COMPONENT(DontDestroyOnLoad)
  protected:
    void start() override;
};
