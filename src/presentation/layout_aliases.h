#pragma once

#include "engine/inert_component.h"
#include "presentation/drag_orbit_camera.h"
#include "presentation/skybox_keyboard_hook.h"

// Layout type names that stand for one class of this layer with a setting: the class does the work,
// and each row below gives a name the layouts use and the setting that name means.
namespace presentation {

template <engine::TypeNameText Name, bool Zooms>
class DragOrbitAs : public DragOrbitCamera {
  public:
    static constexpr const char* kTypeName = Name.value;

    DragOrbitAs() : DragOrbitCamera(Zooms) {}

    static void describe(engine::Layout<DragOrbitAs>& l) { l.template inherit<DragOrbitCamera>(); }
};

// What space does with the sky blender (always turning the sky as it goes).
enum class SpaceBlend { WholeList, NextSky, ThirdSky };

template <engine::TypeNameText Name, SpaceBlend Blend>
class SkyKeysAs : public SkyboxKeyboardHook {
  public:
    static constexpr const char* kTypeName = Name.value;

    static void describe(engine::Layout<SkyKeysAs>& l) { l.template inherit<SkyboxKeyboardHook>(); }

  protected:
    void startBlend() override {
        if constexpr (Blend == SpaceBlend::WholeList) skyboxBlender->Blend(false, true);
        if constexpr (Blend == SpaceBlend::NextSky) skyboxBlender->Blend(true, true);
        if constexpr (Blend == SpaceBlend::ThirdSky) skyboxBlender->Blend(2, true);
    }
    // Cycling the whole list resumes where E stopped it; the single blends start anew.
    void resumeBlend() override {
        if constexpr (Blend == SpaceBlend::WholeList) {
            skyboxBlender->Resume(true);
        } else {
            startBlend();
        }
    }
};

}  // namespace presentation

// The rows: drag to orbit round the pivot, zooming in while the player drags or with a fixed field of
// view; space cycles through the whole sky list, blends once to the next sky, or to the third sky.
using CameraDragController = presentation::DragOrbitAs<"CameraDragController", true>;
using CameraDragController1 = presentation::DragOrbitAs<"CameraDragController1", false>;
using SpacebarClick = presentation::SkyKeysAs<"SpacebarClick", presentation::SpaceBlend::WholeList>;
using SpacebarClick2 = presentation::SkyKeysAs<"SpacebarClick2", presentation::SpaceBlend::NextSky>;
using SpacebarClick3 = presentation::SkyKeysAs<"SpacebarClick3", presentation::SpaceBlend::ThirdSky>;
