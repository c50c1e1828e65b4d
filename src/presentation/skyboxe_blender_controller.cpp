/*
 * Applies one of three weathers to a scene. Each switch runs beginSwitch, then its own effect
 * toggles and delayed invokes, then endSwitch, which starts two fades side by side: one for the
 * light and sky exposure, one for the road. The road fade closes the switch by unlocking the
 * buttons and restoring the durations that onEnable holds at 0. The saved weather code is shared
 * state: beginSwitch writes it before the button code reads it, and that order has to stay.
 */
#include "presentation/skyboxe_blender_controller.h"
#include "engine/run_context.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/time.h"
#include "presentation/presentation_trace.h"

using engine::Color;
using engine::Engine;
using engine::Log;
using engine::Prefs;

engine::Ref<Skyboxe_BlenderController> Skyboxe_BlenderController::instance;

namespace {

constexpr const char* kWeatherKey = "Weather";
constexpr const char* kExposure = "_Exposure";
constexpr const char* kMountainColour = "_Color";

// The ambient light of each weather; the alpha of 1/255 is the scenes' own.
const Color kBrightAmbient{255 / 255.0f, 255 / 255.0f, 255 / 255.0f, 1 / 255.0f};
const Color kNightAmbient{168 / 255.0f, 168 / 255.0f, 168 / 255.0f, 1 / 255.0f};

// Serves the trace text only; a code other than day or rain reads as night.
const char* weatherName(int weather) {
    switch (weather) {
        case Skyboxe_BlenderController::kDay:
            return "day";
        case Skyboxe_BlenderController::kRain:
            return "rain";
        default:
            return "night";
    }
}

// How far a fade of `duration` seconds moves in one frame; a duration of 0
// (the first weather of a scene) lands at once.
float fadeStep(float duration) {
    // With a duration of 2 and a frame of 0.02 seconds the step is 0.01, so the fade takes about
    // 100 frames. The test also keeps a 0 duration out of the division.
    return duration > 0 ? engine::Time::deltaTime() / duration : 1.0f;
}

}  // namespace

// The names passed to invoke in this class match operations registered here, so rename both
// together. The three saved start durations are not listed, because onEnable fills them at run
// time.
void Skyboxe_BlenderController::describe(engine::Layout<Skyboxe_BlenderController>& l) {
    using C = Skyboxe_BlenderController;
    l.field(COACHLINE_FIELD(C, skyboxBlender));
    l.field(COACHLINE_FIELD(C, dayIndex));
    l.field(COACHLINE_FIELD(C, rainIndex));
    l.field(COACHLINE_FIELD(C, nightIndex));
    l.field(COACHLINE_FIELD(C, headLights));
    l.field(COACHLINE_FIELD(C, headlightOnButton));
    l.field(COACHLINE_FIELD(C, headlightOffButton));
    l.field(COACHLINE_FIELD(C, weatherButtons));
    l.field(COACHLINE_FIELD(C, rainParticleSystem));
    l.field(COACHLINE_FIELD(C, jugnuParticleSystem));
    l.field(COACHLINE_FIELD(C, FogParticleSystem));
    l.field(COACHLINE_FIELD(C, rainDelay));
    l.field(COACHLINE_FIELD(C, transitionDuration));
    l.field(COACHLINE_FIELD(C, wetBlendDuration));
    l.field(COACHLINE_FIELD(C, directionalLigth));
    l.field(COACHLINE_FIELD(C, sunSource));
    l.field(COACHLINE_FIELD(C, dayColor));
    l.field(COACHLINE_FIELD(C, dayLightIntensity));
    l.field(COACHLINE_FIELD(C, dayExposure));
    l.field(COACHLINE_FIELD(C, rainColor));
    l.field(COACHLINE_FIELD(C, rainLightIntensity));
    l.field(COACHLINE_FIELD(C, rainExposure));
    l.field(COACHLINE_FIELD(C, nightColor));
    l.field(COACHLINE_FIELD(C, nightLightIntensity));
    l.field(COACHLINE_FIELD(C, nightExposure));
    l.field(COACHLINE_FIELD(C, roadMaterial));
    l.field(COACHLINE_FIELD(C, wetProperty));
    l.field(COACHLINE_FIELD(C, Mountain_material));
    l.field(COACHLINE_FIELD(C, Mountain_day_color));
    l.field(COACHLINE_FIELD(C, Mountain_Night_color));
    l.op("SetDaySkybox", &C::SetDaySkybox);
    l.op("SetRainSkybox", &C::SetRainSkybox);
    l.op("SetNightSkybox", &C::SetNightSkybox);
    l.op("ToggleHeadLights", &C::ToggleHeadLights);
    l.op("ToggleRain", &C::ToggleRain);
    l.op("ToggleJugnu", &C::ToggleJugnu);
    l.op("ToggleFog", &C::ToggleFog);
    l.op("ActivateRain", &C::ActivateRain);
    l.op("ActivateJugnu", &C::ActivateJugnu);
    l.op("ActivateFog", &C::ActivateFog);
    l.op("ActivateLights", &C::ActivateLights);
    l.op("DisableAllParticles", &C::DisableAllParticles);
    l.op("UpdateButtonStatus", &C::UpdateButtonStatus);
    l.op("SetRoadWet", &C::SetRoadWet);
}

void Skyboxe_BlenderController::awake() {
    if (!instance) instance = engine::Ref<Skyboxe_BlenderController>(*this);
    for (const auto& button : weatherButtons)
        if (button) button->object().child(1).hide();
}

void Skyboxe_BlenderController::onEnable() {
    // Copies taken while the durations are already held at 0 (enabled again
    // before the first switch finished) would keep every later switch instant.
    if (!durationsHeld_) {
        // Keeps the laid-out durations so that roadFadeDone can put them back.
        rainDelaystart = rainDelay;
        transitionDurationstart = transitionDuration;
        wetBlendDurationStart = wetBlendDuration;
    }
    // With all three at 0 the saved weather's fades reach their targets in one step and its
    // effects are invoked without delay.
    rainDelay = transitionDuration = wetBlendDuration = 0;
    durationsHeld_ = true;
    startRoutine(applySavedWeather());
}

engine::Routine Skyboxe_BlenderController::applySavedWeather() {
    // Puts the switch off to the next frame, so it does not run inside onEnable itself.
    co_await engine::nextFrame();
    // When nothing has been saved yet, the default makes it day.
    switch (Prefs::getInt(kWeatherKey, kDay)) {
        case kDay:
            SetDaySkybox();
            break;
        case kRain:
            SetRainSkybox();
            break;
        case kNight:
            SetNightSkybox();
            break;
        default:
            Log::warning("Wrong Input");
            break;
    }
}

// ---- the three weathers -----------------------------------------------------

void Skyboxe_BlenderController::SetDaySkybox() {
    if (!isLive()) return;  // a detached controller touches nothing
    // Has to come first: it cancels waiting invokes and hides the particles, so after the invoke
    // below it would cancel the fog of this very switch.
    beginSwitch(kDay, dayIndex);
    ToggleRain(false);
    ToggleJugnu(false);
    ToggleHeadLights(false);
    // The delay is read now, not when the fog appears: 3 seconds by default, but 0 during the
    // first switch after enabling.
    invoke("ActivateFog", rainDelay);
    // The values fill Look in its declared order: light colour, intensity, exposure, wet road,
    // mountain colour, ambient light.
    endSwitch({dayColor, dayLightIntensity, dayExposure, false, Mountain_day_color, kBrightAmbient});
}

void Skyboxe_BlenderController::SetRainSkybox() {
    if (!isLive()) return;  // a detached controller touches nothing
    beginSwitch(kRain, rainIndex);
    ToggleJugnu(false);
    ToggleHeadLights(false);
    // beginSwitch has already hidden the rain and the fog; both are given the same delay, so they
    // come on together.
    invoke("ActivateRain", rainDelay);
    invoke("ActivateFog", rainDelay);
    endSwitch({rainColor, rainLightIntensity, rainExposure, true, Mountain_day_color, kBrightAmbient});
}

void Skyboxe_BlenderController::SetNightSkybox() {
    if (!isLive()) return;  // a detached controller touches nothing
    beginSwitch(kNight, nightIndex);
    ToggleRain(false);
    ToggleFog(false);
    invoke("ActivateJugnu", rainDelay);
    // Unlike day and rain, night leaves the headlights alone until this delayed call, so lights
    // that are already on stay on.
    invoke("ActivateLights", rainDelay);
    endSwitch({nightColor, nightLightIntensity, nightExposure, false, Mountain_Night_color, kNightAmbient});
}

void Skyboxe_BlenderController::beginSwitch(int weather, int skyboxIndex) {
    // Written before UpdateButtonStatus, which reads the code back to find the button to mark.
    // Written later, the mark would land on the previous weather.
    Prefs::setInt(kWeatherKey, weather);
    Prefs::save();
    presentation::trace("weather", std::string("switch to ") + weatherName(weather));
    cancelInvoke();  // effects still waiting from an earlier switch must not come on
    UpdateButtonStatus();
    DisableAllParticles();
    if (skyboxBlender) {
        skyboxBlender->Blend(skyboxIndex, true);
    } else if (!reportedNoBlender_) {
        // The flag limits the error to one line per controller, however often the weather changes.
        // The rest of the switch still goes ahead.
        reportedNoBlender_ = true;
        Log::error("Skyboxe_BlenderController on \"" + object().name() +
                   "\": no skyboxBlender is laid out; the sky stays as it is");
    }
}

// The light, the exposure and the road are left to routines, while shadows, mountain colour and
// ambient light change at once. Shadows go off in all three weathers.
void Skyboxe_BlenderController::endSwitch(const Look& look) {
    if (directionalLigth) directionalLigth->shadows = false;
    if (sunSource) sunSource.show();
    // Started ahead of SetRoadWet: without a road material that routine reaches roadFadeDone
    // without waiting and puts transitionDuration back, and this fade reads that value for its
    // step size.
    startRoutine(lightFade(look.light, look.intensity, look.exposure));
    SetRoadWet(look.wetRoad);
    if (Mountain_material) Mountain_material->setColor(kMountainColour, look.mountains);
    Engine::current().render().ambientLight = look.ambient;
    presentation::trace(
        "weather",
        "ambient " + presentation::colour(look.ambient) +
            (Mountain_material ? ", mountains " + presentation::colour(look.mountains) : std::string()));
}

// ---- effects and buttons ----------------------------------------------------

void Skyboxe_BlenderController::toggleList(engine::LayoutList<engine::GameObject>& list, bool on,
                                           const char* what) {
    bool changed = false;
    for (const auto& item : list) {
        if (!item) continue;
        // Compared before setActive changes the state, so the trace line appears only when at
        // least one item really switches. The repeated hiding during a switch stays silent.
        changed = changed || item->activeSelf() != on;
        item.setActive(on);
    }
    if (changed) presentation::trace("weather", std::string(what) + (on ? " shown" : " hidden"));
}

void Skyboxe_BlenderController::ToggleHeadLights(bool on) {
    toggleList(headLights, on, "headlights");
    // The two buttons are opposites: with the lights on only the off button shows, and with them
    // off only the on button.
    headlightOffButton.setActive(on);
    headlightOnButton.setActive(!on);
}

void Skyboxe_BlenderController::ToggleRain(bool on) {
    toggleList(rainParticleSystem, on, "rain");
}

void Skyboxe_BlenderController::ToggleJugnu(bool on) {
    toggleList(jugnuParticleSystem, on, "fireflies");
}

void Skyboxe_BlenderController::ToggleFog(bool on) {
    toggleList(FogParticleSystem, on, "fog");
}

// Covers rain, fireflies and fog; the headlights are left to the weather setters.
void Skyboxe_BlenderController::DisableAllParticles() {
    ToggleRain(false);
    ToggleJugnu(false);
    ToggleFog(false);
}

// Clears every mark and locks every button, then marks the chosen one. The buttons stay locked
// until roadFadeDone runs at the end of the road fade.
void Skyboxe_BlenderController::UpdateButtonStatus() {
    for (const auto& button : weatherButtons) {
        if (!button) continue;
        button->object().child(0).hide();
        button->interactable = false;
    }
    // The saved code doubles as the list index, so the buttons must be laid out as day, rain,
    // night: code 2 marks the third one.
    if (auto chosen = weatherButtons[Prefs::getInt(kWeatherKey, kDay)]) chosen->object().child(0).show();
}

// ---- fades ------------------------------------------------------------------

engine::Routine Skyboxe_BlenderController::lightFade(Color color, float intensity, float exposure) {
    // The sky is looked up every frame: the blender may change which material it is.
    auto sky = [] { return Engine::current().render().skybox; };
    // The fade starts from the values in force now, not from the preset of the previous weather. A
    // missing light or sky takes its target as the start, and the writes for it are skipped.
    const Color startColor = directionalLigth ? directionalLigth->color : color;
    const float startIntensity = directionalLigth ? directionalLigth->intensity : intensity;
    const float startExposure = sky() ? sky()->getFloat(kExposure) : exposure;
    float t = 0;
    while (t < 1) {
        // The duration is read again on each pass, so changing it during a fade changes the pace
        // of what remains.
        t += fadeStep(transitionDuration);
        // The sum can overshoot: 0.995 plus a step of 0.01 is 1.005, which the clamp turns into
        // exactly 1.
        const float k = std::clamp(t, 0.0f, 1.0f);
        if (directionalLigth) {
            directionalLigth->color = {
                startColor.r + (color.r - startColor.r) * k, startColor.g + (color.g - startColor.g) * k,
                startColor.b + (color.b - startColor.b) * k, startColor.a + (color.a - startColor.a) * k};
            // Going from intensity 1 to 0.4, a k of 0.25 gives 1 + (0.4 - 1) * 0.25 = 0.85.
            directionalLigth->intensity = startIntensity + (intensity - startIntensity) * k;
        }
        if (auto s = sky()) s->setFloat(kExposure, startExposure + (exposure - startExposure) * k);
        // The wait follows the write, so a 0 duration sets the targets in the first step and the
        // loop ends one frame later.
        co_await engine::nextFrame();
    }
    if (directionalLigth) {
        directionalLigth->color = color;
        directionalLigth->intensity = intensity;
    }
    // Also covers a sky material that took over during the last wait and has not had this exposure
    // yet.
    if (auto s = sky()) s->setFloat(kExposure, exposure);
    presentation::trace("weather", "sun light " + presentation::colour(color) + " intensity " +
                                       presentation::number(intensity) + ", sky exposure " +
                                       presentation::number(exposure));
}

void Skyboxe_BlenderController::SetRoadWet(bool wet) {
    // Two road fades must not write the same material, and an older one left running would reach
    // roadFadeDone and end the new switch early.
    stopRoutine(roadFade_);
    roadFade_ = startRoutine(roadFade(wet));
}

engine::Routine Skyboxe_BlenderController::roadFade(bool wet) {
    // Without a road there is nothing to fade, but the switch still has to
    // end: the buttons come back and the normal durations return.
    if (roadMaterial) {
        // Starts from the present wetness, so a fade cut short goes on without a jump: from 0.4
        // towards dry, half way gives 0.4 + 0.5 * (0 - 0.4) = 0.2.
        const float start = roadMaterial->getFloat(wetProperty);
        const float target = wet ? 1.0f : 0.0f;
        float t = 0;
        while (t < 1) {
            t += fadeStep(wetBlendDuration);
            roadMaterial->setFloat(wetProperty, start + std::clamp(t, 0.0f, 1.0f) * (target - start));
            co_await engine::nextFrame();
        }
        roadMaterial->setFloat(wetProperty, target);
    }
    roadFadeDone();
}

void Skyboxe_BlenderController::roadFadeDone() {
    for (const auto& button : weatherButtons)
        if (button) button->interactable = true;
    // The button of the weather now showing stays locked, so it cannot be picked again.
    if (auto chosen = weatherButtons[Prefs::getInt(kWeatherKey, kDay)]) chosen->interactable = false;
    // After the first switch this replaces the zeros set by onEnable. Later switches write the
    // same saved values again, so a duration changed from code in the meantime is overwritten
    // here.
    rainDelay = rainDelaystart;
    transitionDuration = transitionDurationstart;
    wetBlendDuration = wetBlendDurationStart;
    // The durations hold their normal values again, so the next onEnable may copy them.
    durationsHeld_ = false;
    std::string road = roadMaterial
                           ? "road wetness " + presentation::number(roadMaterial->getFloat(wetProperty))
                           : std::string("no road material");
    presentation::trace("weather", road + "; weather buttons ready");
}

// Each run starts from these values (engine::RunContext).
COACHLINE_RUN_VALUE(Skyboxe_BlenderController::instance);
