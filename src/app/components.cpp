#include "app/components.h"

#include "shell/game_components.h"

namespace app {

void registerAllComponents() {
    shell::registerShellComponents();
}

}  // namespace app
