#pragma once

#include "engine/game_object.h"
#include "kit/bus_recovery.h"
#include "kit/control_buttons.h"

namespace kit {

// How the player steers on a phone; the choice is the kit's, kept until the
// game closes, whatever scene is loaded.
enum class ControlMode { TouchButtons, SteeringWheel, Tilt };

// The on-screen driving controls: they drive the current player vehicle
// every frame, unless an AI driver has it. Each mode shows its own panel. On
// the desktop every mode also drives from the keyboard: up or W accelerates,
// down or S brakes (and reverses once stopped), left and right or A and D
// steer, space is the handbrake. Tilt reads the "Tilt" input axis. R puts
// the bus back on the road (BusRecovery), as does the game by itself when
// the bus falls off the world or stays on its side. Only a vehicle with its
// engine running and someone at the wheel takes the input: an engine that is
// off, or controls hidden while the driver is out of the seat (an intro, a
// walk on foot), leave the vehicle with its pedals up.
class DrivingControls : public engine::Component {
    COACHLINE_COMPONENT(DrivingControls)
  public:
    static ControlMode controlMode();
    static void setControlMode(ControlMode mode);

    engine::Ref<AcceleratorButton> accelerator;
    engine::Ref<HoldButton> brakeButton;
    engine::Ref<HoldButton> leftButton;
    engine::Ref<HoldButton> rightButton;
    engine::Ref<HoldButton> handbrakeButton;
    engine::Ref<SteeringWheel> steeringWheel;
    engine::Ref<engine::GameObject> buttonsPanel;
    engine::Ref<engine::GameObject> steeringWheelPanel;
    engine::Ref<engine::GameObject> tiltPanel;
    float steerRate = 2.5f;  // per second, for keys and arrow buttons
    std::string resetKey = "r";

    static void describe(engine::Layout<DrivingControls>& l);

  protected:
    void onEnable() override;
    void onDisable() override;
    void update() override;

  private:
    void showPanels();
    void releasePedals();
    const std::vector<engine::Vec3>& road();
    BusRecovery recovery_;
    std::vector<engine::Vec3> road_;
    float roadAge_ = 1e9f;
    ControlMode shownMode_ = ControlMode::TouchButtons;
    float steer_ = 0;
};

}  // namespace kit
