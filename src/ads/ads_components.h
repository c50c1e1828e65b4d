#pragma once

namespace ads {

// Registers the ads layer's components for layouts, scripts and checks.
void registerAdsComponents();

}  // namespace ads
