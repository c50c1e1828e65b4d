#pragma once

#include "engine/game_object.h"

namespace engine {

// Rain, fog, fireflies, sparks: the state the window draws particles from.
// A system plays from the moment its object is shown (when it plays on awake)
// and stops when the object is hidden; while playing it emits `emissionRate`
// particles a second unless emission is switched off.
class ParticleSystem : public Component {
    COACHLINE_COMPONENT(ParticleSystem)
  public:
    bool playOnAwake = true;
    bool looping = true;
    float duration = 5;  // seconds of one cycle; a system that does not loop stops after it
    float emissionRate = 10;
    bool emissionEnabled = true;

    void play();
    void stop();
    void pause();
    bool isPlaying() const { return playing_ && !paused_; }
    bool isEmitting() const { return isPlaying() && emissionEnabled && emissionRate > 0; }
    // Seconds into the current cycle.
    float time() const { return time_; }

    static void describe(Layout<ParticleSystem>& l);

  protected:
    void onEnable() override;
    void onDisable() override;
    void update() override;

  private:
    bool playing_ = false;
    bool paused_ = false;
    float time_ = 0;
};

}  // namespace engine
