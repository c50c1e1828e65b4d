#pragma once

#include <memory>
#include <string>

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/layout_list.h"
#include "engine/material.h"
#include "engine/material_field.h"
#include "engine/widgets.h"
#include "presentation/skybox_blender.h"

// The weather of a driving scene: day (0), rain (1) or night (2). A switch
// blends the sky, fades the sun light and the sky's exposure, brings rain,
// fog, fireflies and the headlights on after a delay, fades the road between
// dry and wet, recolours the mountains, sets the ambient light and marks the
// weather's button. The weather is saved as an integer under "Weather" and
// the saved one is shown, without fades, when the controller is enabled.
class Skyboxe_BlenderController : public engine::Component {
    COACHLINE_COMPONENT(Skyboxe_BlenderController)
  public:
    using MaterialPtr = std::shared_ptr<engine::Material>;
    static constexpr int kDay = 0;
    static constexpr int kRain = 1;
    static constexpr int kNight = 2;

    // The first controller made; later ones leave it be. Empty once it dies.
    static engine::Ref<Skyboxe_BlenderController> instance;

    engine::Ref<SkyboxBlender> skyboxBlender;
    int dayIndex = 0;
    int rainIndex = 1;
    int nightIndex = 2;
    engine::LayoutList<engine::GameObject> headLights;
    engine::Ref<engine::GameObject> headlightOnButton;
    engine::Ref<engine::GameObject> headlightOffButton;
    // One per weather code: child 0 marks the chosen one, child 1 is hidden at creation.
    engine::LayoutList<engine::Button> weatherButtons;
    engine::LayoutList<engine::GameObject> rainParticleSystem;
    engine::LayoutList<engine::GameObject> jugnuParticleSystem;  // fireflies
    engine::LayoutList<engine::GameObject> FogParticleSystem;
    float rainDelay = 3;
    float transitionDuration = 2;
    float wetBlendDuration = 2;
    float rainDelaystart = 0;
    float transitionDurationstart = 0;
    float wetBlendDurationStart = 0;
    engine::Ref<engine::Light> directionalLigth;
    engine::Ref<engine::GameObject> sunSource;
    engine::Color dayColor{1, 1, 1, 1};
    float dayLightIntensity = 1;
    float dayExposure = 1;
    engine::Color rainColor{1, 1, 1, 1};
    float rainLightIntensity = 1;
    float rainExposure = 1;
    engine::Color nightColor{1, 1, 1, 1};
    float nightLightIntensity = 1;
    float nightExposure = 1;
    MaterialPtr roadMaterial;
    std::string wetProperty = "_WetBlend";
    MaterialPtr Mountain_material;
    engine::Color Mountain_day_color{1, 1, 1, 1};
    engine::Color Mountain_Night_color{1, 1, 1, 1};

    void SetDaySkybox();
    void SetRainSkybox();
    void SetNightSkybox();
    void ToggleHeadLights(bool on);
    void ToggleRain(bool on);
    void ToggleJugnu(bool on);
    void ToggleFog(bool on);
    void ActivateRain() { ToggleRain(true); }
    void ActivateJugnu() { ToggleJugnu(true); }
    void ActivateFog() { ToggleFog(true); }
    void ActivateLights() { ToggleHeadLights(true); }
    void DisableAllParticles();
    void UpdateButtonStatus();
    void SetRoadWet(bool wet);

    static void describe(engine::Layout<Skyboxe_BlenderController>& l);

  protected:
    void awake() override;
    void onEnable() override;

  private:
    struct Look {
        engine::Color light;
        float intensity;
        float exposure;
        bool wetRoad;
        engine::Color mountains;
        engine::Color ambient;
    };

    void beginSwitch(int weather, int skyboxIndex);
    void endSwitch(const Look& look);
    void toggleList(engine::LayoutList<engine::GameObject>& list, bool on, const char* what);
    void roadFadeDone();
    engine::Routine applySavedWeather();
    engine::Routine lightFade(engine::Color color, float intensity, float exposure);
    engine::Routine roadFade(bool wet);

    engine::RoutineHandle roadFade_;
    bool durationsHeld_ = false;  // the durations are 0 until the first switch's road fade ends
    bool reportedNoBlender_ = false;
};
