/*
 * Fills the shared type registry with the sky, weather, camera and effect components whose headers
 * are included here, and keeps no state of its own.
 */
#include "presentation/presentation_components.h"

#include "engine/type_info.h"
#include "presentation/animationtexture.h"
#include "presentation/auto_type_text.h"
#include "presentation/camround.h"
#include "presentation/layout_aliases.h"
#include "presentation/lightning.h"
#include "presentation/look_camera.h"
#include "presentation/mobile_drag_camera.h"
#include "presentation/mobile_drag_camere_lr.h"
#include "presentation/scroll_uv.h"
#include "presentation/skybox_blender.h"
#include "presentation/skyboxe_blender_controller.h"

namespace presentation {

void registerPresentationComponents() {
    auto& r = engine::TypeRegistry::instance();
    // The type is passed as a template argument alone, so a new component needs its header
    // included above and its own line here before a layout can name it.
    r.add<SkyboxBlender>();
    r.add<SpacebarClick>();
    r.add<SpacebarClick2>();
    r.add<SpacebarClick3>();
    r.add<Skyboxe_BlenderController>();
    r.add<Lightning>();
    r.add<MobileDragCamera>();
    r.add<MobileDragCamereLR>();
    r.add<CameraDragController>();
    r.add<CameraDragController1>();
    r.add<camround>();
    r.add<LookCamera>();
    r.add<AutoTypeText>();
    r.add<ScrollUV>();
    r.add<Animationtexture>();
}

}  // namespace presentation
