/*
 * Keeps the clock of a particle system: enabling the component may start it, each update adds the
 * frame time, and disabling it stops the clock and sets it back to 0.
 */
#include "engine/particle_system.h"

#include <cmath>

#include "engine/time.h"

namespace engine {

void ParticleSystem::play() {
    // Resuming from a pause keeps the time, because playing_ stays true while paused.
    if (!playing_) time_ = 0;
    playing_ = true;
    paused_ = false;
}

void ParticleSystem::stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0;
}

void ParticleSystem::pause() {
    if (playing_) paused_ = true;
}

void ParticleSystem::onEnable() {
    if (playOnAwake) play();
}

void ParticleSystem::onDisable() {
    stop();
}

void ParticleSystem::update() {
    if (!isPlaying()) return;
    time_ += Time::deltaTime();
    if (time_ < duration) return;
    if (looping && duration > 0) {
        // Carries the overshoot into the next cycle: with a duration of 5, a time of 5.2 becomes
        // 0.2.
        time_ = std::fmod(time_, duration);
    } else {
        stop();
    }
}

void ParticleSystem::describe(Layout<ParticleSystem>& l) {
    l.field(COACHLINE_FIELD(ParticleSystem, playOnAwake));
    l.field(COACHLINE_FIELD(ParticleSystem, looping));
    l.field(COACHLINE_FIELD(ParticleSystem, duration));
    l.field(COACHLINE_FIELD(ParticleSystem, emissionRate));
    l.field(COACHLINE_FIELD(ParticleSystem, emissionEnabled));
    l.op("Play", &ParticleSystem::play);
    l.op("Stop", &ParticleSystem::stop);
    l.op("Pause", &ParticleSystem::pause);
}

}  // namespace engine
