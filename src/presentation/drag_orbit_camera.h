#pragma once

#include <string>

#include "engine/camera.h"
#include "engine/game_object.h"

// What the two drag-to-orbit cameras share: a drag with the primary button
// swings the camera round a pivot about the world's vertical axis, and on
// release it keeps turning and slows down with `friction`. The zooming one
// also narrows the field of view while the player drags.
class DragOrbitCamera : public engine::Component {
  public:
    bool canDrag = false;
    engine::Ref<engine::GameObject> rotateAroundTarget;
    float dragThreshold = 1;  // pixels of movement before a press becomes a drag
    float defaultFOV = 60;    // replaced at start by the camera's own
    float zoomedInFOV = 40;
    float zoomSpeed = 5;
    float dragSensitivity = 0.5f;
    float friction = 3;
    engine::Ref<engine::Camera> cam;

    void EnableDrag(bool enable) { canDrag = enable; }
    void SetTarget(engine::Ref<engine::GameObject> pivot) { rotateAroundTarget = pivot; }
    // For layouts and scripts: the pivot by object name.
    void SetTargetByName(std::string name);
    void ResetCameraPosition();

    float velocity() const { return rotationVelocity; }
    bool dragging() const { return isDragging; }

    static void describe(engine::Layout<DragOrbitCamera>& l);

  protected:
    explicit DragOrbitCamera(bool zooms) : zooms_(zooms) {}
    void start() override;
    void update() override;

  private:
    void orbit(float degrees);

    engine::Vec2 lastMousePosition;
    engine::Vec3 originalPosition;
    engine::Quat originalRotation;
    bool isDragging = false;
    float rotationVelocity = 0;
    bool zooms_;
};
