#include "services/service_components.h"

#include "engine/type_info.h"
#include "services/fire_base_initializer.h"
#include "services/firebase_analytics_handler.h"
#include "services/firebase_remote_config_handler.h"

namespace services {

void registerServiceComponents() {
    auto& registry = engine::TypeRegistry::instance();
    registry.add<FireBaseInitializer>();
    registry.add<FirebaseAnalyticsHandler>();
    registry.add<FirebaseRemoteConfigHandler>();
}

}  // namespace services
