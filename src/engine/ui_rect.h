#pragma once

#include "engine/math.h"

namespace engine {

// Where a widget sits on screen, on a reference canvas of 1920 x 1080 that
// the window scales: an anchor point in the parent (0..1 each way), an offset
// from it and a size in canvas pixels, and the widget's own pivot.
struct UiRect {
    static constexpr float kCanvasWidth = 1920;
    static constexpr float kCanvasHeight = 1080;

    Vec2 anchor{0.5f, 0.5f};
    Vec2 offset{0, 0};
    Vec2 size{200, 80};
    Vec2 pivot{0.5f, 0.5f};
};

}  // namespace engine
