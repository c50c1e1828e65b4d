#pragma once

#include "engine/game_object.h"
#include "engine/routine.h"

namespace menus {

inline constexpr double kNoticeSeconds = 1.5;

// The screens' no-connection notice: shown for 1.5 s of game time.
engine::Routine showNoConnectionNotice(engine::Ref<engine::GameObject> notice);

}  // namespace menus
