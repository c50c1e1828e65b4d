/*
 * Builds a second, visible copy of a city's object tree in the same scene. copyEnvironment() makes
 * the hidden root and sets its pose, copyInto() walks the tree depth first, and copyComponents()
 * rebuilds the supported components of each object. The root is shown last, when the whole tree is
 * in place.
 */
#include "modes/classic/classic_environment.h"

#include <string>

#include "engine/colliders.h"
#include "engine/log.h"
#include "engine/renderer.h"
#include "engine/scene.h"

namespace classic {

namespace {

void copyComponents(const engine::GameObject& from, engine::GameObject& to) {
    for (const auto& c : from.components()) {
        // The casts also match derived types, which come out as plain box colliders or renderers.
        if (auto* box = dynamic_cast<const engine::BoxCollider*>(c.get())) {
            auto& copy = to.add<engine::BoxCollider>();
            copy.isTrigger = box->isTrigger;
            copy.center = box->center;
            copy.size = box->size;
        } else if (auto* look = dynamic_cast<const engine::Renderer*>(c.get())) {
            to.add<engine::Renderer>().sharedMaterials.items() = look->sharedMaterials.items();
        } else {
            engine::Log::warning("The copy of the city leaves out the " + std::string(c->typeName()) +
                                 " of \"" + from.path() + "\"");
        }
    }
}

// Children are built while their new parent is hidden, so that nothing wakes
// before its fields are in.
void copyInto(const engine::GameObject& from, engine::GameObject& to) {
    to.setTag(from.tag());
    to.shape = from.shape;
    to.rect = from.rect;
    copyComponents(from, to);
    for (const auto& child : from.children()) {
        engine::GameObject& copy = to.createChild(child->name());
        copy.hide();
        copy.transform().localPosition = child->transform().localPosition;
        copy.transform().localRotation = child->transform().localRotation;
        copy.transform().localScale = child->transform().localScale;
        copyInto(*child, copy);
        // Only the child's own switch is carried over, so a part hidden in the original stays
        // hidden in the copy after the root is shown.
        copy.setActive(child->activeSelf());
    }
}

}  // namespace

engine::Ref<engine::GameObject> copyEnvironment(const engine::GameObject& original) {
    engine::Scene* scene = original.scene();
    if (!scene) return {};
    engine::GameObject& copy = scene->createObject(original.name() + " (copy)");
    copy.hide();
    // World values are needed because the copy has no parent: an original at x 5 under an
    // unrotated, unscaled parent at x 100 must land at 105.
    copy.transform().localPosition = original.transform().position();
    copy.transform().localRotation = original.transform().rotation();
    copy.transform().localScale = original.transform().localScale;
    copyInto(original, copy);
    copy.show();
    return engine::Ref<engine::GameObject>(copy);
}

}  // namespace classic
