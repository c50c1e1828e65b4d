#pragma once

// What the player picked on the garage and level screens, read by the
// screens after them: `LevelNo` of each level-selection screen and `_index`
// of each garage. Process-wide and never saved: every launch starts from 0,
// and scene loads leave the values alone. The screens that own the fields
// live with the menus.
#include "menus/level_screens.h"
#include "menus/vehicalselection.h"
#include "menus/vehicalselectionoffroad.h"
