#pragma once

#include "modes/common/level_controller_fields.h"

namespace modes {

// The buttons most driving controllers answer alike: the sound switches, back
// from the pause panel and home to the main menu. A controller whose step
// differs keeps its own.
struct LevelButtons : LevelControllerFields {
    void soundon();   // full volume
    void soundoff();  // silence
    void resume();    // the pause panel down, game time and sound back
    void home();      // the main menu, game time left stopped
};

}  // namespace modes
