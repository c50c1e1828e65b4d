#pragma once

#include <vector>

#include "engine/game_object.h"
#include "engine/rigidbody.h"
#include "engine/wheel_collider.h"

// Sets a bus's body and wheels up when it is created, and lets a wheel that
// hangs in the air grow a little every physics step (0.001 each step; radii
// never shrink back), so that a wheel caught over a gap finds the road again.
class RCC_RuntimeWheelFix : public engine::Component {
    COACHLINE_COMPONENT(RCC_RuntimeWheelFix)
  public:
    engine::Ref<engine::Rigidbody> rb;
    std::vector<engine::Ref<engine::WheelCollider>> wheels;
    float carMass = 1500;
    float drag = 0.05f;
    float angularDrag = 0.5f;
    engine::Vec3 centerOfMassOffset{0, -0.4f, 0};
    float suspensionDistance = 0.3f;
    float spring = 35000;
    float damper = 4500;
    float targetPosition = 0.5f;
    float extraRadiusOffset = 0.02f;

    void FixTimeSettings();
    void FixRigidbody();
    void FixWheels();

    static void describe(engine::Layout<RCC_RuntimeWheelFix>& l);

  protected:
    void start() override;
    void fixedUpdate() override;
};
