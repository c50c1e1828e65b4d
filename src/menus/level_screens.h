#pragma once

#include "menus/level_selection_screen.h"

// The five level-selection screens. Each keeps the current level of its mode
// in its static `LevelNo`: process-wide, 0 at launch, never saved, and left
// alone by scene loads; the driving scenes read it at their start.
static_assert(sizeof(int) == 4, "the selection fields are 32-bit");

// A screen that picks the level of another screen's mode names that
// screen's `LevelNo` as its level field.
#define COACHLINE_LEVEL_SCREEN_ON(TypeName, LevelField) \
    COACHLINE_COMPONENT(TypeName)                       \
  public:                                               \
    static const LevelScreenRules kRules;               \
    const LevelScreenRules& rules() const override {    \
        return kRules;                                  \
    }                                                   \
    int& levelNo() override {                           \
        return LevelField;                              \
    }                                                   \
    static void describe(engine::Layout<TypeName>& l) { \
        describeScreen(l);                              \
    }

#define COACHLINE_LEVEL_SCREEN(TypeName) \
  public:                                \
    static inline int LevelNo = 0;       \
    COACHLINE_LEVEL_SCREEN_ON(TypeName, LevelNo)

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

// The classic city ("LevelClassicCity") and the offroad mode
// ("LevelOffroadMode"): their own completion keys, no early opening and no
// weather; the drive starts 4 s after the pick. Both modes play the route
// mode's level index, so both screens set it.
class LevelSelectionClassicCity : public LevelSelectionScreen {
    COACHLINE_LEVEL_SCREEN_ON(LevelSelectionClassicCity, LevelSelectionoffroad::LevelNo)
};

class LevelSelectionOffroadMode : public LevelSelectionScreen {
    COACHLINE_LEVEL_SCREEN_ON(LevelSelectionOffroadMode, LevelSelectionoffroad::LevelNo)
};

#undef COACHLINE_LEVEL_SCREEN
#undef COACHLINE_LEVEL_SCREEN_ON
