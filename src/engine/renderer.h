#pragma once

#include <memory>

#include "engine/game_object.h"
#include "engine/layout_list.h"
#include "engine/material.h"
#include "engine/material_field.h"

namespace engine {

// Draws its object's shape with materials. The materials a layout names are
// shared with every other object that names them (a road material that turns
// wet turns wet everywhere); `material()` gives this object a copy of its own
// on first use, for changes meant for this object alone (a scrolling texture).
class Renderer : public Component {
    COACHLINE_COMPONENT(Renderer)
  public:
    LayoutList<std::shared_ptr<Material>> sharedMaterials;  // "materials" in layouts

    std::shared_ptr<Material> sharedMaterial() const;
    // This object's own copy of material `index`, made on first use and kept
    // in its slot from then on; empty (after one logged line for a missing
    // slot) when there is no such material.
    std::shared_ptr<Material> material(int index = 0);

    static void describe(Layout<Renderer>& l);

  private:
    std::vector<bool> instanced_;
};

}  // namespace engine
