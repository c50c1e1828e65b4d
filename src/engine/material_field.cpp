/*
 * Turns a material name in a layout into a shared handle from the current engine's library,
 * reporting names it cannot resolve.
 */
#include "engine/material_field.h"

#include "engine/engine.h"

namespace engine {

void FieldTraits<std::shared_ptr<Material>>::bind(std::shared_ptr<Material>& out, const LayoutValue& v,
                                                  BindContext& ctx) {
    // Cleared first, so a null value or a failure leaves no earlier material behind.
    out.reset();
    if (v.isNull()) return;
    std::string name;
    if (!v.asString(name)) {
        ctx.problem("expected a material name, found " + v.dump());
        return;
    }
    Engine* engine = Engine::tryCurrent();
    if (engine) out = engine->render().materials.find(name);
    if (!out) ctx.problem("no material named \"" + name + "\" in the materials file");
}

}  // namespace engine
