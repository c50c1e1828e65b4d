/*
 * Holds the scene's GLSL and builds a program for each combination of shadows, fog mode and road
 * paint that is asked for. header turns a variant into #define lines, which go in front of both
 * stages and switch blocks on or off. LitPrograms::get compiles on the first request, stores the
 * program with its uniform locations and answers later requests from that store. The vertex stage
 * lights colours and converts them for display; the fragment stage blends sun and shade, paints
 * lanes, applies grain and mixes in fog.
 */
#include "app/window/lit_shader.h"

#include <string>

#include "art/mesh.h"
#include "art/surface.h"

namespace app::window {

namespace {

// Light adds up in linear terms, is rolled off by the tone curve and ends on the display's
// curve: all of it once a vertex. Sunlight is directional and the shapes' faces are flat or
// smoothly curved, so across a face this is what a pixel would work out too, and the software
// rasteriser (which shades every pixel on the cores the game runs on) is left a lookup, a
// multiply and the fog.
const char* kLitShared = R"(
// The tone curve rolls bright light off smoothly instead of cutting it at white, so a sunlit wall
// keeps its shading and colour; dim light stays nearly as it was.
vec3 toneMapped(vec3 linear) { return vec3(1.0) - exp(-TONE_EXPOSURE * linear); }
// The sRGB curve within a hundredth, for the cost of one root instead of a logarithm and an
// exponential: its straight foot, then a root bent down towards white.
vec3 displayFromLinear(vec3 c) { return min(c * 12.92, 1.138 * sqrt(c) - 0.138 * c); }
vec3 shown(vec3 linear) { return displayFromLinear(toneMapped(linear)); }
)";

// uSunDirection points away from the sun, hence its minus in the dot product. The cubic's factors
// add up to 1, so a white vertex leaves uColor unchanged. aColor.a is rounded to an index into
// uGlow and must stay below GLOW_GROUPS; a glow of 1 adds 2.5 times the base colour plus 0.12, in
// shade as well as in sun. Grain follows world space, so scaling a model does not stretch it. An
// input in kLitFragment needs its output here under the same #if, or linking fails.
const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
// A model's own colour and lamp group; shapes leave it white and dark.
layout(location = 2) in vec4 aColor;
uniform float uGlow[GLOW_GROUPS];
uniform mat4 uModel;
uniform mat4 uNormalMatrix;
uniform mat4 uView;
uniform mat4 uProjection;
uniform vec3 uEye;
uniform int uTwoSided;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec4 uColor;  // linear: converted when it is set
// The colour as shown: in full light, and (with shadows) out of the sun.
out vec3 vLit;
#if SHADOWS
out vec3 vShaded;
uniform mat4 uLightViewProjection;
out vec3 vShadowCoord;
out float vSunSquareness;
#endif
#if FOG
out float vDepth;
#endif
#if ROAD
out vec3 vLocal;
// The lane paint as shown in the same light (and, with shadows, out of the sun).
out vec3 vYellowPaint;
out vec3 vWhitePaint;
#if SHADOWS
out vec3 vYellowShaded;
out vec3 vWhiteShaded;
#endif
#endif
// The surface's grain, projected on the world in metres along the face's main axis.
out vec2 vSurfaceUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec4 eye = uView * world;
    vec3 n = normalize(mat3(uNormalMatrix) * aNormal);
    // Open shapes (planes, road strips) show the side that faces the camera.
    if (uTwoSided == 1 && dot(n, uEye - world.xyz) < 0.0) n = -n;
    float diffuse = max(dot(n, -uSunDirection), 0.0);
    // A model's colours are written as the eye sees them: to linear light (a close fit of the
    // sRGB curve by a cubic, without its logarithm and exponential).
    vec3 c = aColor.rgb;
    vec3 base = uColor.rgb * (c * (c * (c * 0.305306011 + 0.682171111) + 0.012522878));
    // A lit lamp shines by itself, brighter than any light could make its paint.
    float glow = uGlow[int(aColor.a + 0.5)];
    vec3 selfLit = base * (glow * 2.5) + vec3(glow * 0.12);
    vec3 sun = uSunColor * diffuse;
    vLit = shown(base * (uAmbient + sun) + selfLit);
#if SHADOWS
    vShaded = shown(base * uAmbient + selfLit);
    vSunSquareness = diffuse;
    // The sun's projection is orthographic: its depth-map coordinates interpolate linearly.
    vShadowCoord = (uLightViewProjection * world).xyz * 0.5 + 0.5;
#endif
#if ROAD
    vLocal = aPosition;
    // Yellow (0.95, 0.82, 0.25) and white (0.9) paint, in linear terms.
    const vec3 yellow = vec3(0.888, 0.638, 0.0508), white = vec3(0.787);
    vYellowPaint = shown(yellow * (uAmbient + sun));
    vWhitePaint = shown(white * (uAmbient + sun));
#if SHADOWS
    vYellowShaded = shown(yellow * uAmbient);
    vWhiteShaded = shown(white * uAmbient);
#endif
#endif
    vec3 an = abs(n);
    vSurfaceUv = (an.y > 0.7 ? world.xz : (an.x > an.z ? world.zy : world.xy)) / SURFACE_TILE;
#if FOG
    vDepth = -eye.z;
#endif
    gl_Position = uProjection * eye;
}
)";

// Where the sun misses a face, vLit and vShaded are equal, so the shadow lookup is skipped. The
// bias grows from 0.0015 square to the sun to 0.0045 edge-on, to keep surfaces from shadowing
// themselves. On a road 8 m wide, edge is 3.65, so white runs from 3.57 to 3.73 m on both sides;
// centre dashes are 3 m long with 3 m gaps. Grain follows paint and so marks it too; a texel of
// 128 changes nothing. Fog comes last, so grain fades with distance: linear fog from 50 to 150 is
// half mixed at 100.
const char* kLitFragment = R"(
in vec3 vLit;
in vec2 vSurfaceUv;
uniform sampler2DArray uSurfaces;
uniform int uSurface;  // the layer of its grain, or -1 for a smooth surface
uniform vec4 uColor;
out vec4 fragColor;
#if FOG
in float vDepth;
uniform vec3 uFogColor;  // as shown
uniform float uFogDensity;
uniform float uFogStart;
uniform float uFogEnd;
#endif
#if ROAD
in vec3 vLocal;
in vec3 vYellowPaint;
in vec3 vWhitePaint;
#if SHADOWS
in vec3 vYellowShaded;
in vec3 vWhiteShaded;
#endif
uniform vec3 uSize;
#endif
#if SHADOWS
in vec3 vShaded;
in vec3 vShadowCoord;
in float vSunSquareness;
uniform sampler2DShadow uShadowMap;

// Beside the map the border reads as lit; beyond its far side, too.
float sunShadow(float diffuse) {
    if (vShadowCoord.z >= 1.0) return 1.0;
    float bias = 0.0015 + 0.003 * (1.0 - diffuse);
    // A linear lookup compares the four nearest texels and blends the results: soft edges for one lookup.
    return texture(uShadowMap, vec3(vShadowCoord.xy, vShadowCoord.z - bias));
}
#endif

void main() {
    vec3 colour = vLit;
#if SHADOWS
    float sunlit = vSunSquareness > 0.0 ? sunShadow(vSunSquareness) : 1.0;
    colour = mix(vShaded, vLit, sunlit);
#endif
#if ROAD
    // Lane paint in metres along the strip: a dashed centre line and two edge lines.
    float across = vLocal.x * uSize.x;
    float along = vLocal.z * uSize.z;
    float edge = 0.5 * uSize.x - 0.35;
#if SHADOWS
    vec3 yellow = mix(vYellowShaded, vYellowPaint, sunlit), white = mix(vWhiteShaded, vWhitePaint, sunlit);
#else
    vec3 yellow = vYellowPaint, white = vWhitePaint;
#endif
    if (abs(across) < 0.09 && fract(along / 6.0) < 0.5) colour = yellow;
    else if (uSize.x > 2.0 && abs(abs(across) - edge) < 0.08) colour = white;
#endif
    // The grain's texels hold brightness about one half, as the eye sees it.
    if (uSurface >= 0) colour *= texture(uSurfaces, vec3(vSurfaceUv, float(uSurface))).r * (255.0 / 128.0);
    // Fog is mixed as shown, a pixel at a time: the ground's faces run far past the fog's reach.
#if FOG == 1
    colour = mix(uFogColor, colour, clamp((uFogEnd - vDepth) / (uFogEnd - uFogStart), 0.0, 1.0));
#elif FOG == 2
    colour = mix(uFogColor, colour, exp(-uFogDensity * vDepth));
#elif FOG == 3
    float d = uFogDensity * vDepth;
    colour = mix(uFogColor, colour, exp(-d * d));
#endif
    fragColor = vec4(colour, uColor.a);
}
)";

// Reads the position from location 0, as the lit shader does, so both passes can draw the same
// vertex arrays. Its matrices must match those of the lit pass, or the stored depths will not fit
// the shadow coordinates.
const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * uModel * vec4(aPosition, 1.0); }
)";

// Only depth is wanted, and GL writes that without any fragment output.
const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// How strongly light drives the tone curve: a mid grey in full sun and sky light (about twice white) comes
// out about three quarters bright, white paint just under white.
constexpr float kToneExposure = 1.6f;

// #version has to come first in a GLSL source, so this text goes ahead of everything else. A new
// field that alters it must also alter variant.key(), or two different variants would share one
// program.
std::string header(const LitVariant& v) {
    return "#version 330 core\n#define SHADOWS " + std::to_string(v.shadows ? 1 : 0) + "\n#define FOG " +
           std::to_string(v.fogMode) + "\n#define ROAD " + std::to_string(v.road ? 1 : 0) +
           "\n#define GLOW_GROUPS " + std::to_string(art::kGlowGroups) + "\n#define SURFACE_TILE " +
           std::to_string(art::kSurfaceTileMetres) + "\n#define TONE_EXPOSURE " +
           std::to_string(kToneExposure) + "\n";
}

}  // namespace

const LitProgram* LitPrograms::get(const LitVariant& variant) {
    int key = variant.key();
    if (auto it = built_.find(key); it != built_.end()) return &it->second;
    // A failed variant is remembered, so a broken shader is logged once and not at every request.
    if (failed_.count(key)) return nullptr;
    std::string head = header(variant);
    GlProgram program =
        buildProgram("scene", (head + kLitShared + kLitVertex).c_str(), (head + kLitFragment).c_str());
    if (!program) {
        failed_[key] = true;
        return nullptr;
    }
    // The entry is made only after a successful build, so no empty program is stored here.
    LitProgram& p = built_[key];
    p.program = std::move(program);
    GLuint id = p.program.get();
    // Names that a variant leaves out, such as uShadowMap without shadows, come back as -1, and
    // glUniform calls silently ignore that location.
    auto at = [id](const char* name) { return glGetUniformLocation(id, name); };
    p.model = at("uModel");
    p.normalMatrix = at("uNormalMatrix");
    p.view = at("uView");
    p.projection = at("uProjection");
    p.lightViewProjection = at("uLightViewProjection");
    p.color = at("uColor");
    p.size = at("uSize");
    p.sunDirection = at("uSunDirection");
    p.sunColor = at("uSunColor");
    p.ambient = at("uAmbient");
    p.eye = at("uEye");
    p.twoSided = at("uTwoSided");
    p.fogColor = at("uFogColor");
    p.fogDensity = at("uFogDensity");
    p.fogStart = at("uFogStart");
    p.fogEnd = at("uFogEnd");
    p.shadowMap = at("uShadowMap");
    p.surfaces = at("uSurfaces");
    p.surface = at("uSurface");
    p.glow = at("uGlow");
    return &p;
}

// Nothing is cached here: each call compiles anew, and the caller owns the result and must check
// it for empty.
GlProgram buildDepthProgram() {
    return buildProgram("shadow", kDepthVertex, kDepthFragment);
}

}  // namespace app::window
