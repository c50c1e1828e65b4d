#pragma once

#include <memory>

#include "engine/audio.h"
#include "engine/game_object.h"
#include "engine/layout_list.h"
#include "engine/material.h"

// Driving aids several modes' controllers offer the same way.
namespace modes {

// Cruise holds the accelerator down (the pedal is the holder itself or the
// one inside it) and greys out the cruise button until it is let go.
void holdCruise(const engine::Ref<engine::GameObject>& pedalHolder,
                const engine::Ref<engine::GameObject>& cruiseButton, bool on);

// Sky material `index` of the level's list becomes the sky; a missing entry is reported by the list.
void showSky(const engine::LayoutList<std::shared_ptr<engine::Material>>& skies, int index);

// Announcement `number` (1 to count) lights its button's highlight (child 0)
// and plays alone: the others go dark and stop. Their sounds follow each
// other in the sound list from `firstSound`.
void playAnnouncement(const engine::LayoutList<engine::GameObject>& buttons,
                      const engine::LayoutList<engine::AudioSource>& sounds, int firstSound, int count,
                      int number);

}  // namespace modes
