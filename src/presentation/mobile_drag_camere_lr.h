#pragma once

#include "engine/game_object.h"

// A garage camera that rests at one angle on a target: a drag swings it (and
// hides the interface while the finger moves), the left and right buttons
// swing it by `rotationAngleLimit`, and it always eases back to rest.
class MobileDragCamereLR : public engine::Component {
    COACHLINE_COMPONENT(MobileDragCamereLR)
  public:
    engine::Ref<engine::GameObject> target;
    float rotationSpeed = 0.2f;  // degrees per pixel dragged
    float distance = 5;          // kept for the layouts; the placement goes by cameraOffset
    float verticalOffset = 2;
    float minVerticalAngle = -20;
    float maxVerticalAngle = 60;
    float returnSpeed = 2;
    float rotationAngleLimit = 30;
    float smoothRotationSpeed = 2;
    engine::Vec3 cameraOffset{0, 2, -5};
    engine::Vec3 cameraRotationEuler{10, 0, 0};
    engine::Ref<engine::GameObject> ui;

    void RotateRight();
    void RotateLeft();

    float yaw() const { return currentYaw; }
    float pitch() const { return currentPitch; }
    bool dragging() const { return isDragging; }

    static void describe(engine::Layout<MobileDragCamereLR>& l);

  protected:
    void start() override;
    void lateUpdate() override;

  private:
    void handleInput();
    void drag(engine::Vec2 pixels);
    void place();

    float currentYaw = 0;
    float currentPitch = 0;
    float initialYaw = 0;
    float initialPitch = 0;
    float targetYaw = 0;
    engine::Vec2 lastTouchPosition;
    bool isDragging = false;
    bool isRotatingRight = false;
    bool isRotatingLeft = false;
    bool hasTarget_ = false;
};
