#include "app/components.h"

#include "presentation/presentation_components.h"
#include "shell/game_components.h"

namespace app {

void registerAllComponents() {
    shell::registerShellComponents();
    presentation::registerPresentationComponents();
}

}  // namespace app
