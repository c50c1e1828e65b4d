#pragma once

#include <cstdint>

namespace app::window {

// What the player's bus sounds like this frame: its engine's revolutions
// and load, how hard its tyres scrub under braking, its air brakes and its
// indicators.
struct BusSoundState {
    bool engineOn = false;
    float revs = 0;  // per minute
    float load = 0;  // 0 coasting … 1 full throttle
    float skid = 0;  // 0 … 1, tyre noise on hard braking at speed
    float kmh = 0;
    bool parkingBrake = false;  // the handbrake is pulled
    bool indicating = false;    // a left or right indicator is on
};

// A bus diesel's revolutions from the road speed in a gear: idle at 700,
// rising to 2300 at the top of each gear's band (the vehicle's top speed
// shared evenly among its gears), falling back as the next gear takes over.
float engineRevolutions(float kmh, int gear, int gears, float maxSpeed);

// The state of the current player bus, quiet when there is none.
BusSoundState playerBusSound(bool levelOn);

// The engine, synthesised as it plays so that its pitch follows the
// revolutions sample by sample: a six-cylinder firing note (revs / 20 Hz)
// whose harmonics and loudness grow with the load, plus the tyres' hiss.
// Changes of state glide over about a tenth of a second. Around it the bus's
// other noises: the air brakes sigh when the running bus comes to a stop
// and when the handbrake is pulled, and an indicator that is on ticks twice
// a flash (on and off, every 0.8 s, as its lamp blinks).
class EngineVoice {
  public:
    static constexpr float kIdle = 700, kRedline = 2300;
    static constexpr float kBlinkPeriod = 0.8f, kBlinkOff = 0.45f;
    // Adds `frames` stereo frames at `rate` into `out`, at `gain`.
    void render(float* out, int frames, int rate, const BusSoundState& target, float gain);
    float firingHz() const { return revs_ / 20.0f; }
    // How many air-brake sighs have begun, for tests and the F3 view.
    int airBrakeSighs() const { return sighs_; }

  private:
    void watchAirBrakes(const BusSoundState& target);

    double phase_ = 0;
    float revs_ = kIdle, load_ = 0, skid_ = 0, level_ = 0;
    float low_ = 0;
    std::uint32_t noise_ = 0x1234567u;
    // The air brakes: a sigh's loudness, decaying, and what the last buffer saw.
    float sigh_ = 0, sighLow_ = 0;
    int sighs_ = 0;
    bool rolling_ = false, parked_ = false;
    // The indicator's clock, in seconds since it came on, and its tick's loudness.
    double blink_ = -1;
    float tick_ = 0, tickPhase_ = 0;
};

}  // namespace app::window
