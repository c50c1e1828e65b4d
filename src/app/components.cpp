#include "app/components.h"

#include "ads/ads_components.h"
#include "services/service_components.h"
#include "shell/game_components.h"

namespace app {

void registerAllComponents() {
    shell::registerShellComponents();
    services::registerServiceComponents();
    ads::registerAdsComponents();
}

}  // namespace app
