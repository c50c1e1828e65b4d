/*
 * Adds the service component types to the engine's shared type registry in a single call. The call
 * has to come before any layout that names one of these types is loaded.
 */
#include "services/service_components.h"

#include "engine/type_info.h"
#include "services/alert_message.h"
#include "services/android_notifications.h"
#include "services/fire_base_initializer.h"
#include "services/firebase_analytics_handler.h"
#include "services/firebase_remote_config_handler.h"
#include "services/force_update_controller.h"
#include "services/in_app_review.h"
#include "services/in_app_update.h"
#include "services/internet_checking.h"
#include "services/notification_controller.h"
#include "services/pointer_click_listener.h"

namespace services {

// A new service component needs its include above and a line here; without the line, layouts
// cannot refer to it by name.
void registerServiceComponents() {
    auto& registry = engine::TypeRegistry::instance();
    registry.add<FireBaseInitializer>();
    registry.add<FirebaseAnalyticsHandler>();
    registry.add<FirebaseRemoteConfigHandler>();
    registry.add<InAppUpdate>();
    registry.add<ForceUpdateController>();
    registry.add<InAppReview>();
    registry.add<AndroidNotifications>();
    registry.add<NotificationController>();
    registry.add<InternetChecking>();
    registry.add<AlertMessage>();
    registry.add<PointerClickListener>();
}

}  // namespace services
