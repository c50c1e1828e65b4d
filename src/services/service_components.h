#pragma once

namespace services {

// Registers the online and device service components (start-up, analytics,
// remote configuration, store update and review, notifications, connectivity
// and alerts) so that layout files can name them.
void registerServiceComponents();

}  // namespace services
