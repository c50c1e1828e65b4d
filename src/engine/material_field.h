#pragma once

#include <memory>

#include "engine/layout.h"
#include "engine/material.h"

namespace engine {

// A layout names a material by its name in the assets' materials file
// ("roadMaterial": "Road/Asphalt"). The handle shares the library's material,
// so a change made through it shows on every object drawn with it.
template <>
struct FieldTraits<std::shared_ptr<Material>> {
    static void bind(std::shared_ptr<Material>& out, const LayoutValue& v, BindContext& ctx);
};

}  // namespace engine
