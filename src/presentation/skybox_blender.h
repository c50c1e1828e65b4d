#pragma once

#include <memory>
#include <string>

#include "engine/game_object.h"
#include "engine/layout_list.h"
#include "engine/material.h"
#include "engine/material_field.h"
#include "engine/reflection_probe.h"

// Cross-fades the scene's sky from one sky material to another through a
// two-sky blend material, can turn the sky slowly while it does, and keeps
// the environment lighting and reflections in step with the changing sky.
// While it works, the blend material is the scene's sky: "_Tex"/"_Tint" hold
// the sky shown, "_Tex2"/"_Tint2" the one faded to, "_BlendCubemaps" how far
// the fade is (0 to 1) and "_Rotation" the turn about the vertical axis.
class SkyboxBlender : public engine::Component {
    COACHLINE_COMPONENT(SkyboxBlender)
  public:
    using MaterialPtr = std::shared_ptr<engine::Material>;
    static constexpr const char* kBlendMaterialPath = "Material & Shader/Skybox Blend Material";

    engine::LayoutList<MaterialPtr> skyboxMaterials;
    bool makeFirstMaterialSkybox = false;
    float blendSpeed = 0.5f;  // blend factor gained per second: 0.5 makes a blend last 2 s
    float timeToWait = 0;     // pause between blends when cycling through the list
    bool loop = true;
    bool updateLighting = false;
    bool updateReflections = false;
    int updateEveryFrames = 5;
    bool keepRotating = false;
    float rotateToAngle = 180;
    float rotationSpeed = 0;  // degrees per second
    bool stopRotationOnBlendFinish = false;

    // Blends once from the current sky to entry `skyboxIndex` (a negative
    // index means the last entry). Refused while another blend still runs.
    void Blend(int skyboxIndex, bool rotate);
    // Blends to the next entry once, or cycles through the whole list.
    void Blend(bool singlePassBlend, bool rotate);
    void Cancel();
    void Stop(bool stopRot);
    void Resume(bool resumeRot);
    bool IsBlending() const;
    void Rotate();
    void StopRotation();
    int CurrentIndex() const { return index; }

    const MaterialPtr& blendMaterial() const { return blendedMaterial; }
    bool isRotating() const { return rotateSkybox && !stopRotation; }
    const engine::Ref<engine::ReflectionProbe>& reflectionProbe() const { return probe; }
    const std::shared_ptr<engine::Cubemap>& reflectionCubemap() const { return cubemap; }

    static void describe(engine::Layout<SkyboxBlender>& l);

  protected:
    void start() override;
    void update() override;
    void onDestroy() override;

  private:
    enum class Slot { First, Second };

    MaterialPtr entry(int i) const;
    int nextIndex(int i) const;
    std::string skyTexture() const;
    void copyEntry(Slot slot, int entryIndex);
    void copyCurrentSky();
    void showBlendMaterial();
    void showEntry(int entryIndex);
    bool stepBlend();
    void refresh(bool forced);
    void setUpReflectionProbe();
    void startWaitBeforeNextBlend();
    engine::Routine waitBeforeNextBlend();
    bool anyBlendActive() const;
    bool missingBlendMaterial() const;
    void finishSingleBlend();
    void finishListCyclingBlend();
    void finishCurrentSkyToListBlend();
    void stepRotation();

    MaterialPtr blendedMaterial;
    MaterialPtr defaultSkyboxMaterial;
    int index = 0;
    int indexToBlend = 0;
    float blendValue = 0;
    float totalBlendValue = 1;
    float rotationSpeedValue = 0;
    std::string currentTexture;
    float defaultBlend = 0;
    float defaultRotation = 0;
    int usedBlend = 0;
    int frameCounter = 0;
    engine::Ref<engine::ReflectionProbe> probe;
    std::shared_ptr<engine::Cubemap> cubemap;

    bool singleBlend = false;
    bool blendByIndex = false;
    bool linearBlending = false;
    bool isLinearBlend = false;
    bool currentSkyboxNotFirstMaterialBlending = false;
    bool blendingCurrentSkyToListNotSingleBlend = false;
    bool comingFromLoop = false;
    bool oneTickBlend = false;
    bool stillRunning = false;
    bool stopped = false;
    bool blendFinished = false;
    bool rotateSkybox = false;
    bool stopRotation = false;
    bool isSetReflectionProbeOnStart = false;
};
