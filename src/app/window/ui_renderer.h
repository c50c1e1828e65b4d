#pragma once

#include <unordered_map>
#include <vector>

#include "app/window/input_bindings.h"
#include "app/window/ui_layout.h"
#include "app/window/ui_pointer.h"

struct ImDrawList;
struct ImFont;

namespace app::window {

// Draws the widgets with Dear ImGui's draw lists, in layout order: images
// (filled ones as progress bars), buttons (greyed when not interactable),
// texts with their colour tags, sliders, toggles and input fields; with the
// key bindings, each button a key can press shows that key as a small badge
// at its top-right corner (keyBadgeRect). Call between ImGui::NewFrame and
// ImGui::Render.
// Where a button's key badge of `width` x `height` goes: inside the top-right
// corner where the button's label leaves it free; else raised over the top
// edge (at most until `inset` of it lies on the button), and where the label
// still reaches it, moved right past the label's end. `labels` are the boxes
// the button's label text is drawn in.
ScreenRect keyBadgeRect(const ScreenRect& button, float width, float height, float inset,
                        const std::vector<ScreenRect>& labels);

class UiRenderer {
  public:
    // `font` is drawn at any size; null uses ImGui's own font.
    explicit UiRenderer(ImFont* font) : font_(font) {}
    void draw(ImDrawList& list, const std::vector<UiElement>& elements, const Canvas& canvas,
              const UiPointer& pointer, double realTime, const InputBindings* bindings = nullptr);

  private:
    void drawText(ImDrawList& list, const UiElement& e, float scale);
    void drawKeyHints(ImDrawList& list, const std::vector<UiElement>& elements, float scale,
                      const InputBindings& bindings);
    ImFont* font_;
    // Where this frame's texts were drawn, by object, for the key badges.
    std::unordered_map<const engine::GameObject*, ScreenRect> textBoxes_;
};

}  // namespace app::window
