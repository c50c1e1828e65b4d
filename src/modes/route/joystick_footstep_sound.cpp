/*
 * Turns the push of the walking stick into a footstep loop each frame: past the dead zone it plays
 * with a rising pitch, inside it stops.
 */
#include "modes/route/joystick_footstep_sound.h"

#include <cmath>

namespace {
// A stick pushed no further than this counts as let go.
constexpr float kDeadZone = 0.1f;
}  // namespace

void JoystickFootstepSound::describe(engine::Layout<JoystickFootstepSound>& l) {
    l.field(COACHLINE_FIELD(JoystickFootstepSound, joystick));
    l.field(COACHLINE_FIELD(JoystickFootstepSound, footstepSound));
    l.field(COACHLINE_FIELD(JoystickFootstepSound, basePitch));
    l.field(COACHLINE_FIELD(JoystickFootstepSound, pitchMultiplier));
}

void JoystickFootstepSound::update() {
    if (!joystick || !footstepSound) return;
    engine::Vec2 stick = joystick->direction();
    float m = std::hypot(stick.x, stick.y);
    engine::AudioSource& sound = *footstepSound;
    if (m > kDeadZone) {
        // Started only when silent, or the clip would begin anew every frame.
        if (!sound.isPlaying()) sound.play();
        // With the default fields, stick (0.3, 0.4) gives m = 0.5 and pitch 1.25.
        sound.pitch = basePitch + m * pitchMultiplier;
    } else {
        if (sound.isPlaying()) sound.stop();
        sound.pitch = basePitch;
    }
}
