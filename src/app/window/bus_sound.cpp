/*
 * Turns the player's bus into sound in two steps. playerBusSound samples the vehicle into a
 * BusSoundState, and EngineVoice::render mixes the engine note, tyre hiss, air brakes and
 * indicator ticks for that state into a stereo buffer. The voice keeps its phases, filters and
 * fades between calls, so consecutive buffers join without clicks and one voice must serve one
 * continuous stream.
 */
#include "app/window/bus_sound.h"

#include <algorithm>
#include <cmath>

#include "engine/animator.h"
#include "engine/time.h"
#include "kit/vehicle_controller.h"

namespace app::window {

// With a top speed of 100 and 5 gears a band is 20 km/h. In third gear at 50 km/h the bus is
// halfway through its band, so the result is 700 + 1600 * (0.35 + 0.65 * 0.5) = 1780. Gear 0 or
// below uses the first gear's band, and no gears or no top speed gives idle.
float engineRevolutions(float kmh, int gear, int gears, float maxSpeed) {
    if (gears <= 0 || maxSpeed <= 0) return EngineVoice::kIdle;
    float band = maxSpeed / static_cast<float>(gears);
    float speed = std::fabs(kmh);
    float inGear = gear <= 0 ? std::min(speed / band, 1.0f)
                             : std::clamp((speed - band * static_cast<float>(gear - 1)) / band, 0.0f, 1.0f);
    // The first gear and reverse start from standstill; higher gears pick up at a third of the band.
    float from = gear <= 1 ? 0.0f : 0.35f;
    return EngineVoice::kIdle + (EngineVoice::kRedline - EngineVoice::kIdle) * (from + (1 - from) * inGear);
}

BusSoundState playerBusSound(bool levelOn) {
    BusSoundState s;
    auto bus = kit::PlayerVehicle::current();
    // A paused level (time stands still) is quiet.
    if (!levelOn || !bus || !bus->object().activeInHierarchy() || engine::Time::timeScale() <= 0) return s;
    s.engineOn = bus->engineRunning;
    float kmh = bus->speed();
    // During a gear change the revolutions are held at 1000 whatever the speed.
    s.revs = bus->changingGear() ? EngineVoice::kIdle + 300
                                 : engineRevolutions(kmh, bus->currentGear(), bus->gears, bus->maxSpeed);
    s.load = std::clamp(bus->throttleInput, 0.0f, 1.0f);
    float braking = std::max(bus->brakeInput, bus->handbrakeInput);
    // Needs braking above 0.7 and more than 25 km/h, and reaches full strength at 60: 42.5 km/h
    // with the brake fully on gives 0.5. The speed is signed here, so a negative one gives no
    // skid.
    s.skid = braking > 0.7f && kmh > 25 ? std::min(1.0f, (kmh - 25) / 35) * braking : 0;
    s.kmh = std::fabs(kmh);
    s.parkingBrake = bus->handbrakeInput > 0.5f;
    if (auto animator = bus->object().get<engine::Animator>())
        s.indicating = animator->getBool("indicator left") || animator->getBool("indicator right");
    return s;
}

void EngineVoice::watchAirBrakes(const BusSoundState& target) {
    // Moving at walking pace or more, then standing: the brakes let their air go.
    if (target.engineOn && target.kmh > 5) rolling_ = true;
    bool sigh = false;
    if (rolling_ && target.kmh < 0.5f) {
        rolling_ = false;
        sigh = target.engineOn;
    }
    // Only the change from released to pulled counts, so holding the handbrake gives one sigh.
    if (target.parkingBrake && !parked_ && target.kmh < 10) sigh = true;
    parked_ = target.parkingBrake;
    if (sigh) {
        sigh_ = 1;
        ++sighs_;
    }
}

void EngineVoice::render(float* out, int frames, int rate, const BusSoundState& target, float gain) {
    if (rate <= 0) return;
    watchAirBrakes(target);
    if (!target.indicating) blink_ = -1;
    // Factors per sample, derived from the rate so that the timing is the same at any rate: a sigh
    // falls to about 37% in 0.35 s and a tick in 4 ms.
    const float sighFade = std::exp(-1.0f / (0.35f * static_cast<float>(rate)));
    const float tickFade = std::exp(-1.0f / (0.004f * static_cast<float>(rate)));
    // The share of the remaining distance covered per sample; after 0.1 s about 63% of a change is
    // done, which avoids audible steps between buffers.
    const float glide = 1 - std::exp(-1.0f / (0.1f * static_cast<float>(rate)));
    // Limited to 350 … 2760. With the engine off the pitch sinks to idle while the level fades
    // out.
    const float targetRevs = target.engineOn ? std::clamp(target.revs, kIdle * 0.5f, kRedline * 1.2f) : kIdle;
    const float targetLevel = target.engineOn ? 1.0f : 0.0f;
    for (int f = 0; f < frames; ++f) {
        revs_ += (targetRevs - revs_) * glide;
        load_ += (target.load - load_) * glide;
        skid_ += (target.skid - skid_) * glide;
        level_ += (targetLevel - level_) * glide;
        // Counted in cycles and wrapped to 0 … 1 to keep its precision in a long run. 700
        // revolutions give 35 Hz and 2300 give 115 Hz.
        phase_ += static_cast<double>(revs_ / 20.0f) / rate;
        phase_ -= std::floor(phase_);
        const float p = static_cast<float>(phase_);
        constexpr float kTwoPi = 6.2831853f;
        // The firing pulse: a fundamental with the load brightening the upper harmonics.
        float engine = std::sin(kTwoPi * p) + (0.35f + 0.4f * load_) * std::sin(2 * kTwoPi * p) +
                       (0.1f + 0.35f * load_) * std::sin(3 * kTwoPi * p);
        // An xorshift generator: its state must never be 0, or the noise would stay constant.
        noise_ ^= noise_ << 13;
        noise_ ^= noise_ >> 17;
        noise_ ^= noise_ << 5;
        float white = static_cast<float>(noise_ % 20001u) / 10000.0f - 1.0f;
        // A low-pass filter over the noise; white minus low_ is the bright remainder used for the
        // tyres and the sigh.
        low_ += 0.25f * (white - low_);
        float sample = level_ * (0.12f + 0.1f * load_) * engine + 0.25f * skid_ * (white - low_);
        if (sigh_ > 1e-4f) {
            // A bright hiss with a softer body under it.
            sighLow_ += 0.08f * (white - sighLow_);
            sample += 0.3f * sigh_ * ((white - low_) + 0.5f * sighLow_);
            sigh_ *= sighFade;
        }
        if (target.indicating) {
            const double before = blink_;
            // -1 means off, so the first sample after switching on starts at 0 and ticks at once.
            // Later ticks come at 0.45, 0.8 and 1.25 s.
            blink_ = blink_ < 0 ? 0 : blink_ + 1.0 / rate;
            const double a = std::fmod(std::max(before, 0.0), kBlinkPeriod),
                         b = std::fmod(blink_, kBlinkPeriod);
            // The relay clicks as the lamp goes on (the clock wraps) and off.
            if (before < 0 || b < a || (a < kBlinkOff && b >= kBlinkOff)) tick_ = 1;
        }
        if (tick_ > 1e-4f) {
            tickPhase_ += 2300.0f / static_cast<float>(rate);
            tickPhase_ -= std::floor(tickPhase_);
            sample += 0.25f * tick_ * std::sin(kTwoPi * tickPhase_);
            tick_ *= tickFade;
        }
        // Mixed into what the buffer already holds, the same on both channels, so `out` must be
        // initialised and hold 2 * frames values.
        out[2 * f] += sample * gain;
        out[2 * f + 1] += sample * gain;
    }
}

}  // namespace app::window
