#pragma once

#include "presentation/drag_orbit_camera.h"

// Drag to orbit round the pivot; the field of view never changes.
class CameraDragController1 : public DragOrbitCamera {
    COACHLINE_COMPONENT(CameraDragController1)
  public:
    CameraDragController1() : DragOrbitCamera(false) {}

    static void describe(engine::Layout<CameraDragController1>& l) { l.inherit<DragOrbitCamera>(); }
};
