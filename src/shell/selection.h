#pragma once

#include "engine/component.h"

// What the player picked on the garage and level screens, read by the
// screens after them. Process-wide and never saved: every launch starts
// from 0, and scene loads leave the values alone.
static_assert(sizeof(int) == 4, "the selection fields are 32-bit");

class LevelSelectionoffroad : public engine::Component {
    COACHLINE_COMPONENT(LevelSelectionoffroad)
  public:
    static inline int LevelNo = 0;
};

class LevelSelectionDay : public engine::Component {
    COACHLINE_COMPONENT(LevelSelectionDay)
  public:
    static inline int LevelNo = 0;
};

class LevelSelectionParking : public engine::Component {
    COACHLINE_COMPONENT(LevelSelectionParking)
  public:
    static inline int LevelNo = 0;
};

class LevelSelectionRacing : public engine::Component {
    COACHLINE_COMPONENT(LevelSelectionRacing)
  public:
    static inline int LevelNo = 0;
};

class LevelSelection : public engine::Component {
    COACHLINE_COMPONENT(LevelSelection)
  public:
    static inline int LevelNo = 0;
};

class Vehicalselection : public engine::Component {
    COACHLINE_COMPONENT(Vehicalselection)
  public:
    static inline int _index = 0;
};

class Vehicalselectionoffroad : public engine::Component {
    COACHLINE_COMPONENT(Vehicalselectionoffroad)
  public:
    static inline int _index = 0;
};
