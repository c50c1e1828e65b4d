#pragma once

#include "engine/game_object.h"
#include "engine/routine.h"

// The splash screen: shows its loading panel after a short wait, and offers
// the way on and the privacy policy.
class Splash : public engine::Component {
    COACHLINE_COMPONENT(Splash)
  public:
    static constexpr double kLoadingDelaySeconds = 5;

    engine::Ref<engine::GameObject> loadingpanel;

    void mainscene();
    void privacy();

    static void describe(engine::Layout<Splash>& l);

  protected:
    void start() override;

  private:
    engine::Routine showLoadingPanel();
};
