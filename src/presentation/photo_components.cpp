/*
 * Adds two component types to the shared type registry; run it before loading a layout that names
 * them.
 */
#include "presentation/photo_components.h"

#include "engine/type_info.h"
#include "presentation/native_share_manager.h"
#include "presentation/photo_camera.h"

namespace presentation {

void registerPhotoComponents() {
    auto& registry = engine::TypeRegistry::instance();
    registry.add<PhotoCamera>();
    registry.add<NativeShareManager>();
}

}  // namespace presentation
