#pragma once

#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/game_object.h"
#include "engine/layout_list.h"
#include "engine/routine.h"
#include "engine/widgets.h"
#include "kit/autoplay_level.h"
#include "modes/common/level_buttons.h"

namespace engine {
class Rigidbody;
}

// The controller of the classic city driving scene "GameplayClassic". It
// shows the level picked on the route level screen with the bus picked in the
// garage, fits the city to the device, and opens the level with its boarding
// intro (or, on small devices, straight at the wheel). The bus's Player
// reports the zones of the route; the results, the panels and the horn and
// sound switches are operations bound to buttons.
// Sound on and off, resume and home are the shared modes::LevelButtons.
class GameManager : public engine::Component, public kit::AutoplayLevel, public modes::LevelButtons {
    COACHLINE_COMPONENT(GameManager)
  public:
    using ObjectList = engine::LayoutList<engine::GameObject>;
    using ObjectRef = engine::Ref<engine::GameObject>;
    using TextRef = engine::Ref<engine::Text>;

    ObjectList Level_cams;
    ObjectList idlepeople;
    ObjectList walkpeople;
    ObjectList cutscenes;
    ObjectList cameras;
    ObjectList animationpositions;
    ObjectList directionarrows;
    ObjectList destinationpoint;

    ObjectRef black_p;
    ObjectRef v_panel;
    ObjectRef Enov;     // the city for larger devices
    ObjectRef Enov2gb;  // the lighter city

    // Bound by the level authors; nothing in this mode reads them.
    ObjectList extraob;
    ObjectRef instructionpanel;
    ObjectRef mainrcc_cam;
    ObjectRef Traffic;
    TextRef failtotalcoins;
    engine::Ref<engine::AudioSource> gamemusic;

    // Results and panels.
    void complete();
    void fail();
    void Pause();
    void restart();
    void next();

    // Driving aids.
    void horn();

    int level() const;
    ObjectRef bus() const;
    engine::Ref<engine::Rigidbody> busBody() const;
    ObjectRef busChild(int index) const;
    void setDrivingCamera(bool on);
    void playSound(int index);
    // The copy of the city made at start; empty on a device in no band.
    ObjectRef environment() const { return environment_; }

    kit::LevelOutcome autoplayOutcome() const override;
    // `routes`, per level: the waypoints of the whole route.
    std::vector<ObjectRef> autoplayRoute() const override;
    float autoplaySpeed() const override { return 35; }

    static void describe(engine::Layout<GameManager>& l);

  protected:
    void start() override;

  private:
    void fitToMemory();
    void startLevel();
    void directStart(int L);
    engine::Routine intro(int L);
    engine::Routine victory();
    engine::Routine nextDelay();

    ObjectRef environment_;
};
