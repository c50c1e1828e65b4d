#pragma once

#include <vector>

#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/ui_rect.h"

namespace app::window {

// A rectangle in window pixels, origin at the top left.
struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool contains(float px, float py) const {
        return px >= x && px < x + width && py >= y && py < y + height;
    }
    float centreX() const { return x + width / 2; }
    float centreY() const { return y + height / 2; }
};

// How the 1920 x 1080 reference canvas maps onto a window: one scale for both
// directions (the geometric mean of the two ratios, so that neither a wide
// nor a tall window squeezes the widgets), anchors against the window's edges.
struct Canvas {
    float width = engine::UiRect::kCanvasWidth;
    float height = engine::UiRect::kCanvasHeight;
    float scale = 1;
    static Canvas forWindow(int pixelWidth, int pixelHeight);
};

// Where a rect lands inside its parent's screen rectangle (anchors are
// measured from the parent's bottom left, as in the layout files).
ScreenRect placeRect(const engine::UiRect& rect, const ScreenRect& parent, float scale);

// One shown object with a rect, in drawing order (parents before children,
// siblings in layout order), with its place on screen.
struct UiElement {
    engine::Ref<engine::GameObject> object;
    ScreenRect rect;
};

// Every shown widget object of the loaded scenes. A root rect at least as
// large as the reference canvas is the canvas itself and fills the window, and
// so does such a rect inside one that fills it.
std::vector<UiElement> layoutWidgets(const Canvas& canvas);

// The object a pointer at (x, y) acts on: the topmost widget under it that
// catches the pointer (an image, text or control), then up its parents to the
// control that handles it. Empty when nothing catches the pointer or when
// what catches it (a panel's backdrop) is no control.
engine::Ref<engine::GameObject> pointerTarget(const std::vector<UiElement>& elements, float x, float y);

}  // namespace app::window
