#include "app/components.h"

#include "presentation/photo_components.h"
#include "services/service_components.h"
#include "shell/game_components.h"

namespace app {

void registerAllComponents() {
    shell::registerShellComponents();
    services::registerServiceComponents();
    presentation::registerPhotoComponents();
}

}  // namespace app
