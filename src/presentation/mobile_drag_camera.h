#pragma once

#include "engine/game_object.h"

// A menu camera that circles a target (a bus on a turntable): it turns slowly
// by itself and the player can swing it round and up or down with a finger
// or the mouse.
class MobileDragCamera : public engine::Component {
    COACHLINE_COMPONENT(MobileDragCamera)
  public:
    engine::Ref<engine::GameObject> target;
    float rotationSpeed = 0.2f;  // degrees per pixel dragged
    float distance = 5;
    float verticalOffset = 2;
    float horizontalOffset = 0;
    float minVerticalAngle = -20;
    float maxVerticalAngle = 60;
    float autoRotateSpeed = 10;  // degrees per second
    bool allowDrag = true;

    void dragingActive(bool active) { allowDrag = active; }
    void rotationActive(float speed) { autoRotateSpeed = speed; }

    float yaw() const { return currentYaw; }
    float pitch() const { return currentPitch; }

    static void describe(engine::Layout<MobileDragCamera>& l);

  protected:
    void start() override;
    void lateUpdate() override;

  private:
    void handleInput();
    void place();

    float currentYaw = 0;
    float currentPitch = 0;
    engine::Vec2 lastTouchPosition;
    bool isDragging = false;
    bool hasTarget_ = false;
};
