#pragma once

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/routine.h"

// The intro that may come before the daily reward: it offers a skip control
// after 5 s and moves on by itself after 50 s.
class MainAnim : public engine::Component {
    COACHLINE_COMPONENT(MainAnim)
  public:
    static constexpr double kSkipAppearsAfter = 5;
    static constexpr double kEndsAfterSkipAppears = 45;

    engine::Ref<engine::GameObject> skipbtn;
    engine::Ref<engine::GameObject> loadingads;
    engine::Ref<engine::Light> directionlight;

    void skipbtnfun();

    static void describe(engine::Layout<MainAnim>& l);

  protected:
    void start() override;

  private:
    engine::Routine playIntro();
    engine::Routine leaveAfterSkip();
};
