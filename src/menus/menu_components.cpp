/*
 * Hands the menus' component classes to the engine's type registry, one add per class. The
 * registry is a single shared instance, and add is a template given the concrete class, which is
 * why the menu headers are included here. A new menu component needs both its header and its own
 * line in the list.
 */
#include "menus/menu_components.h"

#include "engine/layout.h"
#include "menus/daily_reward.h"
#include "menus/desktop_settings.h"
#include "menus/level_screens.h"
#include "menus/main_anim.h"
#include "menus/main_menu.h"
#include "menus/mode_script.h"
#include "menus/player_data.h"
#include "menus/player_switch_controller_new.h"
#include "menus/vehicalselection.h"
#include "menus/vehicalselectionoffroad.h"
#include "menus/volume_save_controller.h"
#include "menus/weather_selection.h"

namespace menus {

void registerMenuComponents() {
    auto& registry = engine::TypeRegistry::instance();
    registry.add<MainMenu>();
    registry.add<MainAnim>();
    registry.add<DailyReward>();
    registry.add<PlayerData>();
    registry.add<VolumeSaveController>();
    registry.add<DesktopSettings>();
    registry.add<ModeScript>();
    registry.add<WeatherSelection>();
    registry.add<LevelSelectionoffroad>();
    registry.add<LevelSelectionDay>();
    registry.add<LevelSelectionParking>();
    registry.add<LevelSelectionRacing>();
    registry.add<LevelSelectionClassicCity>();
    registry.add<LevelSelectionOffroadMode>();
    registry.add<LevelSelection>();
    // Both garages are added as concrete classes; GarageScreen, the base they share, is not.
    registry.add<Vehicalselection>();
    registry.add<Vehicalselectionoffroad>();
    registry.add<PlayerSwitchControllerNew>();
}

}  // namespace menus
