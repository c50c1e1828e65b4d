#pragma once

#include "menus/level_selection_screen.h"

// The five level-selection screens. Each keeps the current level of its mode
// in its static `LevelNo`: process-wide, 0 at launch, never saved, and left
// alone by scene loads; the driving scenes read it at their start.
static_assert(sizeof(int) == 4, "the selection fields are 32-bit");

#define COACHLINE_LEVEL_SCREEN(TypeName)                \
    COACHLINE_COMPONENT(TypeName)                       \
  public:                                               \
    static inline int LevelNo = 0;                      \
    static const LevelScreenRules kRules;               \
    const LevelScreenRules& rules() const override {    \
        return kRules;                                  \
    }                                                   \
    int& levelNo() override {                           \
        return LevelNo;                                 \
    }                                                   \
    static void describe(engine::Layout<TypeName>& l) { \
        describeScreen(l);                              \
    }

// Route mode ("Level"): ad badges, early opening through a rewarded ad, and
// a background load of the driving scene behind a progress bar.
class LevelSelectionoffroad : public LevelSelectionScreen {
    COACHLINE_LEVEL_SCREEN(LevelSelectionoffroad)
};

// Day city mode ("LevelDay"): as the route screen, with a delayed drive as well.
class LevelSelectionDay : public LevelSelectionScreen {
    COACHLINE_LEVEL_SCREEN(LevelSelectionDay)
};

// Parking ("LevelParking"): no weather; the drive starts 4 s after the pick.
class LevelSelectionParking : public LevelSelectionScreen {
    COACHLINE_LEVEL_SCREEN(LevelSelectionParking)
};

// Race ("LevelRace"): no weather and no early opening; the drive starts 4.1 s after the pick.
class LevelSelectionRacing : public LevelSelectionScreen {
    COACHLINE_LEVEL_SCREEN(LevelSelectionRacing)
};

// The older route screen: its own completion keys, the route screen's unlock
// keys, and a delayed drive after the weather.
class LevelSelection : public LevelSelectionScreen {
    COACHLINE_LEVEL_SCREEN(LevelSelection)
};

#undef COACHLINE_LEVEL_SCREEN
