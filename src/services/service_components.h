#pragma once

namespace services {

// Registers the online-service components (start-up, analytics, remote
// configuration) so that layout files can name them.
void registerServiceComponents();

}  // namespace services
