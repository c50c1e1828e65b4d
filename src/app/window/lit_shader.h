#pragma once

#include <array>
#include <map>

#include "app/window/gl.h"

namespace app::window {

// What a lit program is built for. The software rasteriser runs every branch
// of a shader for every pixel, so each combination of shadows, fog and lane
// paint gets a program of its own that carries only the work it needs.
struct LitVariant {
    bool shadows = false;
    int fogMode = 0;  // 0 none, 1 linear, 2 exponential, 3 squared exponential
    bool road = false;

    int key() const { return (shadows ? 1 : 0) | (road ? 2 : 0) | (fogMode << 2); }
};

// One built lit program with the places of its uniforms, looked up once.
struct LitProgram {
    GlProgram program;
    GLint model = -1, normalMatrix = -1, view = -1, projection = -1, lightViewProjection = -1;
    GLint color = -1, size = -1;
    GLint sunDirection = -1, sunColor = -1, ambient = -1, eye = -1, twoSided = -1;
    GLint fogColor = -1, fogDensity = -1, fogStart = -1, fogEnd = -1;
    GLint shadowMap = -1;
    GLint surfaces = -1, surface = -1;
    GLint glow = -1;
};

// The lit programs, built the first time each variant is drawn.
class LitPrograms {
  public:
    // Null (with one logged line, once) when the variant does not build.
    const LitProgram* get(const LitVariant& variant);

  private:
    std::map<int, LitProgram> built_;
    std::map<int, bool> failed_;
};

// The shadow-map pass's depth-only program.
GlProgram buildDepthProgram();

}  // namespace app::window
