#include "app/components.h"

#include "app/autoplay_course.h"
#include "kit/kit_components.h"
#include "shell/game_components.h"

namespace app {

void registerAllComponents() {
    shell::registerShellComponents();
    kit::registerKitComponents();
    registerAutoplayCourse();
}

}  // namespace app
