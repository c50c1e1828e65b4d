/*
 * Hands out an object's materials, either the shared one or a private copy that replaces it in the
 * same list, so after material(0), sharedMaterial() returns the copy too.
 */
#include "engine/renderer.h"

namespace engine {

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return sharedMaterials.inRange(0) ? sharedMaterials.items()[0] : nullptr;
}

std::shared_ptr<Material> Renderer::material(int index) {
    std::shared_ptr<Material> slot = sharedMaterials[index];  // logs a missing slot
    if (!slot) return nullptr;
    auto i = static_cast<size_t>(index);
    // The list is public and may have grown since the last call; new flags start false.
    if (instanced_.size() < sharedMaterials.items().size()) instanced_.resize(sharedMaterials.items().size());
    if (!instanced_[i]) {
        auto copy = std::make_shared<Material>(*slot);
        copy->setName(slot->name() + " (Instance)");
        sharedMaterials.items()[i] = copy;
        instanced_[i] = true;
        return copy;
    }
    return slot;
}

void Renderer::describe(Layout<Renderer>& l) {
    l.field("materials", &Renderer::sharedMaterials);
}

}  // namespace engine
