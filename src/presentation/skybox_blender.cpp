/*
 * Fades the sky by raising one blend factor frame by frame, in one of three modes: a single fade,
 * a fade within a cycle, or a fade from a sky outside the list to entry 0. Blend() fills the
 * material's two slots and sets the mode's flag; update() advances the fade, and the matching
 * finish method resets the factor and either ends the work or starts the pause before the next
 * fade. stillRunning spans a whole cycle, pauses included, while the mode flags cover just the
 * fades. Without the blend material found in start(), requests change nothing.
 */
#include "presentation/skybox_blender.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/time.h"
#include "presentation/presentation_trace.h"

using engine::Engine;
using engine::Log;

namespace {

constexpr const char* kTex = "_Tex";
constexpr const char* kTint = "_Tint";
constexpr const char* kTex2 = "_Tex2";
constexpr const char* kTint2 = "_Tint2";
constexpr const char* kBlend = "_BlendCubemaps";
constexpr const char* kRotation = "_Rotation";

engine::RenderSettings& render() {
    return Engine::current().render();
}

}  // namespace

void SkyboxBlender::describe(engine::Layout<SkyboxBlender>& l) {
    l.field(COACHLINE_FIELD(SkyboxBlender, skyboxMaterials));
    l.field(COACHLINE_FIELD(SkyboxBlender, makeFirstMaterialSkybox));
    l.field(COACHLINE_FIELD(SkyboxBlender, blendSpeed));
    l.field(COACHLINE_FIELD(SkyboxBlender, timeToWait));
    l.field(COACHLINE_FIELD(SkyboxBlender, loop));
    l.field(COACHLINE_FIELD(SkyboxBlender, updateLighting));
    l.field(COACHLINE_FIELD(SkyboxBlender, updateReflections));
    l.field(COACHLINE_FIELD(SkyboxBlender, updateEveryFrames));
    l.field(COACHLINE_FIELD(SkyboxBlender, keepRotating));
    l.field(COACHLINE_FIELD(SkyboxBlender, rotateToAngle));
    l.field(COACHLINE_FIELD(SkyboxBlender, rotationSpeed));
    l.field(COACHLINE_FIELD(SkyboxBlender, stopRotationOnBlendFinish));
    l.op("Cancel", &SkyboxBlender::Cancel);
    l.op("Stop", &SkyboxBlender::Stop);
    l.op("Resume", &SkyboxBlender::Resume);
    l.op("Rotate", &SkyboxBlender::Rotate);
    l.op("StopRotation", &SkyboxBlender::StopRotation);
}

// ---- the list and the blend material ---------------------------------------

SkyboxBlender::MaterialPtr SkyboxBlender::entry(int i) const {
    // A bad index and an empty slot both come back as null, so callers need one check for the two.
    return skyboxMaterials.inRange(i) ? skyboxMaterials.items()[static_cast<size_t>(i)] : nullptr;
}

int SkyboxBlender::nextIndex(int i) const {
    // Wraps at the end: in a list of 3, entry 0 leads to 1 and entry 2 back to 0. An empty list
    // gives 0.
    return i + 1 < skyboxMaterials.size() ? i + 1 : 0;
}

std::string SkyboxBlender::skyTexture() const {
    const auto& sky = render().skybox;
    return sky ? sky->getTexture(kTex) : std::string();
}

void SkyboxBlender::copyEntry(Slot slot, int entryIndex) {
    MaterialPtr from = entry(entryIndex);
    if (!from || !blendedMaterial) return;  // an empty slot of the list leaves the sky as it was
    // List entries keep their own sky under the first slot's names, so the source name is the same
    // for both slots and only the destination differs.
    blendedMaterial->setTexture(slot == Slot::First ? kTex : kTex2, from->getTexture(kTex));
    blendedMaterial->setColor(slot == Slot::First ? kTint : kTint2, from->getColor(kTint));
}

void SkyboxBlender::copyCurrentSky() {
    const MaterialPtr sky = render().skybox;
    // Once the blend material is the sky, its first slot already holds what is shown; only a sky
    // from elsewhere has to be copied in.
    if (!sky || sky == blendedMaterial) return;
    blendedMaterial->setTexture(kTex, sky->getTexture(kTex));
    blendedMaterial->setColor(kTint, sky->getColor(kTint));
}

void SkyboxBlender::showBlendMaterial() {
    render().skybox = blendedMaterial;
}

// Makes an entry the resting sky. After a finished fade the picture does not jump: the second slot
// at full blend looks like the same entry in the first slot at blend 0. The forced refresh brings
// lighting and reflections up to date without waiting for the frame counter.
void SkyboxBlender::showEntry(int entryIndex) {
    blendedMaterial->setFloat(kBlend, 0);
    copyEntry(Slot::First, entryIndex);
    showBlendMaterial();
    refresh(true);
}

bool SkyboxBlender::missingBlendMaterial() const {
    if (blendedMaterial) return false;
    Log::warning("SkyboxBlender on \"" + object().name() +
                 "\": there is no blend material, so the sky cannot change");
    return true;
}

// ---- start and exit ---------------------------------------------------------

void SkyboxBlender::start() {
    blendedMaterial = render().materials.find(kBlendMaterialPath);
    if (!blendedMaterial) {
        Log::warning("Can't find Skybox Blend Material in resources. Please re-import!");
    } else {
        // Read before a fade or a turn changes them, because onDestroy() writes these values back.
        defaultBlend = blendedMaterial->getFloat(kBlend);
        defaultRotation = blendedMaterial->getFloat(kRotation);
        defaultSkyboxMaterial = blendedMaterial;
        currentTexture = blendedMaterial->getTexture(kTex);
        if (makeFirstMaterialSkybox) {
            if (skyboxMaterials.empty()) {
                Log::warning("You need to set a material first to make it the skybox");
            } else {
                copyEntry(Slot::First, 0);
                showBlendMaterial();
            }
        }
        if (skyboxMaterials.size() >= 2) copyEntry(Slot::Second, 1);
    }
    if (updateLighting || updateReflections) {
        setUpReflectionProbe();
        refresh(true);
    }
}

void SkyboxBlender::onDestroy() {
    // The blend material belongs to the assets and outlives the scene: leave
    // it as it was found.
    if (!blendedMaterial) return;
    blendedMaterial->setFloat(kBlend, defaultBlend);
    blendedMaterial->setFloat(kRotation, defaultRotation);
    blendedMaterial->setTexture(kTex, currentTexture);
    render().skybox = defaultSkyboxMaterial;
}

// ---- lighting and reflections -----------------------------------------------

void SkyboxBlender::setUpReflectionProbe() {
    probe = object().get<engine::ReflectionProbe>();
    if (!probe) probe = engine::Ref<engine::ReflectionProbe>(object().add<engine::ReflectionProbe>());
    probe->cullingMask = 0;
    probe->mode = engine::ReflectionProbeMode::Realtime;
    // The probe renders on request, so the reflections change when refresh() calls renderProbe().
    probe->refreshMode = engine::ReflectionProbeRefreshMode::ViaScripting;
    probe->timeSlicing = engine::ReflectionProbeTimeSlicing::NoTimeSlicing;
    if (!updateReflections) return;
    render().defaultReflectionMode = engine::DefaultReflectionMode::Custom;
    auto format = probe->hdr ? engine::TextureFormat::RGBAHalf : engine::TextureFormat::RGBA32;
    // This method can run again from update(), so a cubemap that still matches the probe's size
    // and format is kept instead of being replaced.
    if (!cubemap || cubemap->size != probe->resolution || cubemap->format != format) {
        cubemap = std::make_shared<engine::Cubemap>();
        cubemap->name = object().name() + " reflection";
        cubemap->size = probe->resolution;
        cubemap->mipmaps = true;
        cubemap->format = format;
    }
}

void SkyboxBlender::refresh(bool forced) {
    if (!updateLighting && !updateReflections) {
        frameCounter = 0;
        return;
    }
    // With updateEveryFrames at 5 and the counter at 0, five unforced calls just count up and the
    // sixth refreshes. A forced call skips the wait.
    if (!forced && frameCounter < updateEveryFrames) {
        ++frameCounter;
        return;
    }
    if (updateLighting) render().updateEnvironment();
    if (!updateReflections) return;  // lighting alone never resets the counter
    frameCounter = 0;
    if (!probe) return;
    probe->renderProbe();
    if (const auto& faces = probe->texture(); faces && cubemap) {
        cubemap->capturedSky = faces->capturedSky;
        ++cubemap->revision;
        render().customReflection = cubemap;
    }
}

// ---- blending -------------------------------------------------------------

bool SkyboxBlender::anyBlendActive() const {
    return singleBlend || linearBlending || blendingCurrentSkyToListNotSingleBlend;
}

// Reports false during the pause between two fades of a cycle, although stillRunning stays true
// there and by-index requests are still refused.
bool SkyboxBlender::IsBlending() const {
    return !stopped && anyBlendActive();
}

void SkyboxBlender::Blend(int skyboxIndex, bool rotate) {
    // Cleared ahead of the refusal below, so a request made while a fade is stopped is turned down
    // but still lets that fade go on.
    stopped = false;
    if (stillRunning) return;
    const int count = skyboxMaterials.size();
    // Read before the comparison with the shown entry, so that asking for
    // "the last" while it is shown changes nothing.
    if (skyboxIndex < 0) skyboxIndex = count - 1;
    if (skyboxIndex == index) {
        Log::info("Skybox material already set on the one you're trying to call.");
        return;
    }
    if (skyboxIndex > count - 1) {
        Log::warning("The passed index is bigger than the length of the skybox materials list.");
        return;
    }
    MaterialPtr target = entry(skyboxIndex);
    if (!target) {
        Log::warning("There is no material in the list with the passed index.");
        return;
    }
    if (missingBlendMaterial()) return;
    stopAllRoutines();
    currentTexture = skyTexture();
    blendByIndex = true;
    // `index` keeps naming the old entry until finishSingleBlend() takes this one over, so
    // Cancel() can go back to it.
    indexToBlend = skyboxIndex;
    copyCurrentSky();
    copyEntry(Slot::Second, skyboxIndex);
    singleBlend = true;
    showBlendMaterial();
    if (rotate) Rotate();
    oneTickBlend = true;
    stillRunning = true;
    presentation::trace("sky",
                        "blending to skybox " + std::to_string(skyboxIndex) + " (" + target->name() + ")");
}

void SkyboxBlender::Blend(bool singlePassBlend, bool rotate) {
    // A running fade of a cycle, or one from a sky outside the list, is left alone; a stopped one
    // passes, so that the call can resume it.
    if ((blendingCurrentSkyToListNotSingleBlend || linearBlending) && !stopped) return;
    const int count = skyboxMaterials.size();
    if (count == 0) {
        Log::warning("SkyboxBlender on \"" + object().name() +
                     "\": the material list is empty; nothing to blend");
        return;
    }
    if (missingBlendMaterial()) return;
    // Rotate() may put the blend material in place as the sky. It copies the shown texture across
    // first, so the comparison with entry 0 further down still sees the same texture.
    if (rotate) Rotate();
    // A request to cycle while something is stopped or running resumes it rather than starting
    // over. If the stop fell in the pause between fades, no mode flag is set, so the pause has to
    // be started again.
    if ((stopped || stillRunning) && !singlePassBlend) {
        stopped = false;
        if (blendFinished && (usedBlend == 1 || usedBlend == 2) && !anyBlendActive())
            startWaitBeforeNextBlend();
        return;
    }
    stopped = false;
    blendByIndex = false;
    stopAllRoutines();
    currentTexture = skyTexture();
    // A fade stopped part-way keeps its progress and its slots: one halted at 0.4 goes on from
    // 0.4, and the request just decides whether the work ends after it.
    if (blendValue > 0) {
        oneTickBlend = singlePassBlend;
        return;
    }
    const MaterialPtr first = entry(0);
    const bool showingFirst = first && skyTexture() == first->getTexture(kTex);
    if (singlePassBlend) {
        copyCurrentSky();
        // While the sky is not yet entry 0, the first step leads to entry 0 and not past it to
        // entry 1.
        if (index == 0 && first && !showingFirst) {
            copyEntry(Slot::Second, 0);
            blendingCurrentSkyToListNotSingleBlend = true;
        } else {
            copyEntry(Slot::Second, nextIndex(index));
            singleBlend = true;
        }
        showBlendMaterial();
        stillRunning = true;
        oneTickBlend = true;
        return;
    }
    bool currentSkyBlendStarted = false;
    if (count == 1) {
        if (!showingFirst) {
            copyEntry(Slot::First, 0);
            showBlendMaterial();
        }
        copyEntry(Slot::Second, 0);
    } else if (index == 0 && first) {
        // With entry 0 on show the cycle starts with the fade from 0 to 1. Otherwise a leg from
        // the current sky to entry 0 comes first, and finishCurrentSkyToListBlend() sets up the
        // fade from 0 to 1.
        if (showingFirst) {
            copyEntry(Slot::First, 0);
            copyEntry(Slot::Second, 1);
        } else {
            copyCurrentSky();
            copyEntry(Slot::Second, 0);
            blendingCurrentSkyToListNotSingleBlend = true;
            currentSkyboxNotFirstMaterialBlending = true;
            currentSkyBlendStarted = true;
            // A running cycle refuses by-index requests, this first leg included.
            stillRunning = true;
        }
        showBlendMaterial();
    } else if (index == count - 1) {
        // Tells finishListCyclingBlend() that this fade wraps round, so that it sets `index` to 0
        // instead of adding one.
        comingFromLoop = true;
        copyEntry(Slot::First, index);
        copyEntry(Slot::Second, 0);
        showBlendMaterial();
    } else {
        copyEntry(Slot::First, index);
        copyEntry(Slot::Second, index + 1);
        showBlendMaterial();
    }
    if (!currentSkyBlendStarted) {
        linearBlending = true;
        stillRunning = true;
    }
    isLinearBlend = true;
    oneTickBlend = false;
}

void SkyboxBlender::Cancel() {
    stopAllRoutines();
    singleBlend = linearBlending = blendingCurrentSkyToListNotSingleBlend = false;
    currentSkyboxNotFirstMaterialBlending = blendByIndex = comingFromLoop = isLinearBlend = false;
    stillRunning = false;
    blendValue = 0;
    if (!blendedMaterial) return;
    // `index` moves when a fade finishes, so cancelling a fade from entry 0 to entry 1 half-way
    // shows entry 0 again.
    showEntry(index);
}

void SkyboxBlender::Stop(bool stopRot) {
    // The mode flags and blendValue are kept, so a fade halted here continues from the same point.
    // A pending pause is a routine and is lost, which is why Resume() may have to start one.
    stopped = true;
    stopAllRoutines();
    if (stopRot && rotateSkybox) StopRotation();
}

void SkyboxBlender::Resume(bool resumeRot) {
    stopped = false;
    if (resumeRot) {
        rotateSkybox = true;
        stopRotation = false;
    }
    // The pause starts over in full: with timeToWait at 5, a stop after 3 seconds is followed by
    // another 5. A fade stopped part-way needs nothing here, since update() picks it up once
    // `stopped` is cleared.
    if (blendFinished && (usedBlend == 1 || usedBlend == 2) && !anyBlendActive()) startWaitBeforeNextBlend();
}

void SkyboxBlender::Rotate() {
    if (!blendedMaterial) return;
    // The turn is a value of the blend material, so another sky material has to be copied into it
    // and replaced before the turn can show.
    if (render().skybox != blendedMaterial) {
        copyCurrentSky();
        showBlendMaterial();
    }
    rotateSkybox = true;
    stopRotation = false;
}

void SkyboxBlender::StopRotation() {
    // The angle reached stays in the material and in rotationSpeedValue, so a later Rotate() goes
    // on from there.
    rotateSkybox = false;
    stopRotation = true;
}

void SkyboxBlender::startWaitBeforeNextBlend() {
    stopAllRoutines();  // one wait at a time
    startRoutine(waitBeforeNextBlend());
}

// Raises the flag after the pause, and update() then runs the fade. The slots must be filled
// before this routine starts, as it does not touch them; stopping the routine during the pause
// leaves the flag down.
engine::Routine SkyboxBlender::waitBeforeNextBlend() {
    isLinearBlend = true;
    co_await engine::wait(timeToWait);
    linearBlending = true;
}

// ---- every frame ------------------------------------------------------------

bool SkyboxBlender::stepBlend() {
    // At blendSpeed 0.5 a frame of 0.02 s adds 0.01. The last step may pass 1, so the end test is
    // "at least", and the finish methods set the value back to 0.
    blendValue += engine::Time::deltaTime() * blendSpeed;
    blendedMaterial->setFloat(kBlend, blendValue);
    refresh(false);
    return blendedMaterial->getFloat(kBlend) >= totalBlendValue;
}

void SkyboxBlender::update() {
    if (!blendedMaterial) return;
    if (updateReflections && !isSetReflectionProbeOnStart) {
        // Nothing changes the sky until the probe has captured it once.
        if (!probe || !probe->texture()) {
            setUpReflectionProbe();
            refresh(true);
            return;
        }
        isSetReflectionProbeOnStart = true;
    }
    if (singleBlend && !stopped) {
        if (stepBlend())
            finishSingleBlend();
        else
            blendFinished = false;
    }
    if (linearBlending && !stopped) {
        // usedBlend outlives the mode flag: Blend() and Resume() read it after the fade has ended
        // to decide whether to restart the pause.
        usedBlend = 1;
        if (stepBlend())
            finishListCyclingBlend();
        else
            blendFinished = false;
    }
    if (blendingCurrentSkyToListNotSingleBlend && !stopped) {
        usedBlend = 2;
        if (stepBlend())
            finishCurrentSkyToListBlend();
        else
            blendFinished = false;
    }
    if (rotateSkybox && !stopRotation) stepRotation();
}

void SkyboxBlender::finishSingleBlend() {
    singleBlend = false;
    blendFinished = true;
    blendValue = 0;
    stopAllRoutines();
    // Must come before showEntry(), which shows whatever `index` names. A request without an index
    // moves on by one and wraps at the end.
    index = blendByIndex ? indexToBlend : nextIndex(index);
    showEntry(index);
    stillRunning = false;
    if (stopRotationOnBlendFinish) StopRotation();
    presentation::trace("sky", "shows skybox " + std::to_string(index));
}

void SkyboxBlender::finishListCyclingBlend() {
    linearBlending = false;
    blendFinished = true;
    blendValue = 0;
    stopAllRoutines();
    showEntry(index);
    const int last = skyboxMaterials.size() - 1;
    // The fade that just ended led from the last entry to entry 0, so the position goes back to 0
    // and the step below does not add one.
    if (comingFromLoop) index = 0;
    if (index < last) {
        if (!comingFromLoop) ++index;
        comingFromLoop = false;
        copyEntry(Slot::First, index);
        if (index + 1 <= last) copyEntry(Slot::Second, index + 1);
        if (oneTickBlend)
            stillRunning = false;  // a one-pass request ends the cycle here; nothing else will
        else
            startWaitBeforeNextBlend();
    }
    // Tested after the step above and not as its alternative: in a list of 3, the fade from 1 to 2
    // has just raised `index` to 2, and the way back to 0 must be prepared now.
    if (index == last) {
        if (loop) {
            if (oneTickBlend) {
                stillRunning = false;
            } else {
                copyEntry(Slot::First, last);
                copyEntry(Slot::Second, 0);
                showBlendMaterial();
                comingFromLoop = true;
                // Replaces the pause begun above, so one pause remains and the fade after it runs
                // from the last entry to entry 0.
                startWaitBeforeNextBlend();
            }
        } else {
            // The cycle ends here: the wait started above would only blend the
            // last sky into itself while the blender already takes requests.
            stopAllRoutines();
            stillRunning = false;
            if (stopRotationOnBlendFinish) StopRotation();
        }
    }
    presentation::trace("sky", "shows skybox " + std::to_string(index));
}

void SkyboxBlender::finishCurrentSkyToListBlend() {
    blendingCurrentSkyToListNotSingleBlend = false;
    blendFinished = true;
    blendValue = 0;
    stopAllRoutines();
    blendedMaterial->setFloat(kBlend, 0);
    copyEntry(Slot::First, 0);
    // Entry 1 is made ready for the cycle's next fade; a list of one entry has just entry 0 to
    // offer. `index` is still 0 and needs no change.
    copyEntry(Slot::Second, skyboxMaterials.size() > 1 ? 1 : 0);
    showBlendMaterial();
    refresh(true);
    if (oneTickBlend)
        stillRunning = false;
    else
        startWaitBeforeNextBlend();
    // On the first leg of a cycle the sky keeps turning, because more fades follow; a one-pass
    // fade ends the turn here.
    if (stopRotationOnBlendFinish && !currentSkyboxNotFirstMaterialBlending) StopRotation();
    currentSkyboxNotFirstMaterialBlending = false;
    presentation::trace("sky", "shows skybox 0");
}

void SkyboxBlender::stepRotation() {
    rotationSpeedValue += engine::Time::deltaTime() * rotationSpeed;
    if (keepRotating) {
        blendedMaterial->setFloat(kRotation, rotationSpeedValue);
    } else if (blendedMaterial->getFloat(kRotation) < rotateToAngle) {
        blendedMaterial->setFloat(kRotation, rotationSpeedValue);
    } else {
        blendedMaterial->setFloat(kRotation, rotateToAngle);
        StopRotation();
    }
}
