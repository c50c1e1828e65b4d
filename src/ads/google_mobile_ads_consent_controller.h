#pragma once

#include "engine/game_object.h"

// Kept so that layouts naming it load; the game behaves the same without it.
class GoogleMobileAdsConsentController : public engine::Component {
    COACHLINE_COMPONENT(GoogleMobileAdsConsentController)
  public:
    bool Showform = false;  // never read

    static void describe(engine::Layout<GoogleMobileAdsConsentController>& l) {
        l.field("Showform", &GoogleMobileAdsConsentController::Showform);
    }
};
