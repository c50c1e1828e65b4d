#pragma once

#include <memory>
#include <string>

#include "engine/material.h"

namespace engine {

enum class TextureFormat { RGBA32, RGBAHalf };

// A cube-map texture for reflections. What its six faces hold is kept as the
// sky they were last rendered from (a copy of that sky material as it was),
// which is what the window draws reflections with.
struct Cubemap {
    std::string name;
    int size = 128;
    bool mipmaps = true;
    TextureFormat format = TextureFormat::RGBA32;
    std::shared_ptr<const Material> capturedSky;
    int revision = 0;  // grows with every render or copy into it
};

}  // namespace engine
