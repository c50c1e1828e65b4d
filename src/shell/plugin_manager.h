#pragma once

#include "engine/component.h"

// Holds the game's plug-in services; its object outlives every scene load
// from the moment it is created.
class PluginManager : public engine::Component {
    COACHLINE_COMPONENT(PluginManager)
  protected:
    void awake() override;
};
