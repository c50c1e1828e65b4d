/*
 * Works out where the shown widgets stand in the window and which control a pointer acts on.
 * layoutWidgets walks the object trees and places each rect inside its parent's, which gives a
 * list in drawing order. pointerTarget reads that list from the back, so what is drawn last is hit
 * first. The rectangles are those of the moment of layout, so the list must be made again once
 * widgets have moved.
 */
#include "app/window/ui_layout.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/scene_manager.h"
#include "engine/widgets.h"

namespace app::window {

using engine::GameObject;
using engine::Ref;

// A 3840 x 1080 window gives sqrt(2 * 1), a scale of about 1.41. A size of zero or less counts as
// one pixel, which keeps the scale above zero.
Canvas Canvas::forWindow(int pixelWidth, int pixelHeight) {
    Canvas c;
    c.width = static_cast<float>(pixelWidth > 0 ? pixelWidth : 1);
    c.height = static_cast<float>(pixelHeight > 0 ? pixelHeight : 1);
    c.scale =
        std::sqrt((c.width / engine::UiRect::kCanvasWidth) * (c.height / engine::UiRect::kCanvasHeight));
    return c;
}

// Vertical values are flipped, since anchors and offsets count upwards and the screen downwards.
// In a 1920 x 1080 parent at scale 1, a 100 x 50 rect with anchor and pivot (1, 1) and offset
// (-20, -20) lands at x 1800, y 20.
ScreenRect placeRect(const engine::UiRect& r, const ScreenRect& parent, float scale) {
    float anchorX = parent.x + r.anchor.x * parent.width;
    float anchorY = parent.y + (1 - r.anchor.y) * parent.height;
    float w = r.size.x * scale, h = r.size.y * scale;
    float pivotX = anchorX + r.offset.x * scale;
    float pivotY = anchorY - r.offset.y * scale;
    return {pivotX - r.pivot.x * w, pivotY - (1 - r.pivot.y) * h, w, h};
}

namespace {

// `parentFillsWindow`: the parent is the window itself, or a canvas-sized rect
// that fills it; a canvas-sized rect in it fills the window too, so a screen's
// full-size panels keep to the window's edges at any shape of window.
void visit(GameObject& o, const ScreenRect& parent, bool parentFillsWindow, const Canvas& canvas,
           std::vector<UiElement>& out) {
    if (!o.activeInHierarchy()) return;
    ScreenRect here = parent;
    bool fillsWindow = parentFillsWindow;
    // An object without a rect adds no element and hands its parent's rectangle on to its
    // children.
    if (o.rect) {
        const engine::UiRect& r = *o.rect;
        fillsWindow = parentFillsWindow && r.size.x >= engine::UiRect::kCanvasWidth &&
                      r.size.y >= engine::UiRect::kCanvasHeight;
        here = fillsWindow ? parent : placeRect(r, parent, canvas.scale);
        out.push_back({Ref<GameObject>(o), here});
    }
    for (const auto& child : o.children()) visit(*child, here, fillsWindow, canvas, out);
}

template <class C>
bool hasEnabled(const GameObject& o) {
    auto c = o.get<C>();
    return c && c->enabled();
}

// Colour plays no part, so a fully clear image still catches the pointer.
bool catchesPointer(const GameObject& o) {
    return hasEnabled<engine::Image>(o) || hasEnabled<engine::Text>(o) || hasEnabled<engine::Button>(o) ||
           hasEnabled<engine::Toggle>(o) || hasEnabled<engine::Slider>(o) ||
           hasEnabled<engine::InputField>(o);
}

bool isControl(const GameObject& o) {
    return hasEnabled<engine::Button>(o) || hasEnabled<engine::Toggle>(o) || hasEnabled<engine::Slider>(o) ||
           hasEnabled<engine::InputField>(o);
}

}  // namespace

std::vector<UiElement> layoutWidgets(const Canvas& canvas) {
    std::vector<UiElement> out;
    ScreenRect window{0, 0, canvas.width, canvas.height};
    auto& scenes = engine::Engine::current().scenes();
    // The persistent scene comes second, so its widgets are drawn over the active scene's and are
    // hit first.
    for (engine::Scene* scene : {&scenes.active(), &scenes.persistent()})
        for (const auto& root : scene->roots()) visit(*root, window, true, canvas, out);
    return out;
}

Ref<GameObject> pointerTarget(const std::vector<UiElement>& elements, float x, float y) {
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        GameObject* o = it->object.get();
        // The active state is checked again because it may have changed since the layout.
        if (!o || !o->activeInHierarchy() || !it->rect.contains(x, y) || !catchesPointer(*o)) continue;
        // Lets a label or icon inside a button pass the pointer on to the button.
        for (GameObject* up = o; up; up = up->parent())
            if (isControl(*up)) return Ref<GameObject>(*up);
        return {};
    }
    return {};
}

}  // namespace app::window
