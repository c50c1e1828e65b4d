#pragma once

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
// in its top-right corner. Call between ImGui::NewFrame and ImGui::Render.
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
};

}  // namespace app::window
