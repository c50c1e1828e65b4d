#pragma once

#include <map>
#include <string>
#include <vector>

#include "app/window/gl.h"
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
// in its top-right corner. An image whose sprite names a picture the game
// shows (platform::showPicture: a photo's preview) draws that picture.
// Call between ImGui::NewFrame and ImGui::Render.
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
    // The texture of the picture shown under `sprite`, taken again when the picture changes; 0 for none.
    GLuint pictureTexture(const std::string& sprite);

    struct PictureTexture {
        GlTexture texture;
        unsigned version = 0;
    };
    ImFont* font_;
    std::map<std::string, PictureTexture> pictures_;
};

}  // namespace app::window
