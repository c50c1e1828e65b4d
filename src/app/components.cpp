/*
 * Gathers the registration functions of all areas into one call, so that component types are known
 * before a scene naming them is loaded. The scene check, for example, makes this call before it
 * creates its engine.
 */
#include "app/components.h"

#include "ads/ads_components.h"
#include "app/autoplay_course.h"
#include "kit/kit_components.h"
#include "menus/menu_components.h"
#include "modes/classic/classic_components.h"
#include "modes/day/day_components.h"
#include "modes/offroad/offroad_components.h"
#include "modes/parking/parking_components.h"
#include "modes/race/race_components.h"
#include "modes/route/route_components.h"
#include "presentation/photo_components.h"
#include "presentation/presentation_components.h"
#include "services/service_components.h"
#include "shell/game_components.h"

namespace app {

void registerAllComponents() {
    shell::registerShellComponents();
    services::registerServiceComponents();
    presentation::registerPresentationComponents();
    kit::registerKitComponents();
    // Besides its component types this adds the "course" autoplay mode, which is how "course:1"
    // finds its levels.
    registerAutoplayCourse();
    presentation::registerPhotoComponents();
    ads::registerAdsComponents();
    menus::registerMenuComponents();
    route::registerRouteComponents();
    parking::registerParkingComponents();
    classic::registerClassicComponents();
    offroad::registerOffroadComponents();
    race::registerRaceComponents();
    day::registerDayComponents();
}

}  // namespace app
