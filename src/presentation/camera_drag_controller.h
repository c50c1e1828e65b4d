#pragma once

#include "presentation/drag_orbit_camera.h"

// Drag to orbit round the pivot, zooming in while the player drags.
class CameraDragController : public DragOrbitCamera {
    COACHLINE_COMPONENT(CameraDragController)
  public:
    CameraDragController() : DragOrbitCamera(true) {}

    static void describe(engine::Layout<CameraDragController>& l) { l.inherit<DragOrbitCamera>(); }
};
