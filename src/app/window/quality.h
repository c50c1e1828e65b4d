#pragma once

namespace app::window {

// How the scene's edges are smoothed: not at all; by a pass over its pixels that blends the
// ones across a sharp step (cheap where a processor draws); or with four samples a pixel.
enum class AntiAliasing { None, EdgeFilter, Multisample };

// What one entry of the game's quality list draws. The game picks an index by
// device memory: 0 for the roomiest devices, 2 for the smallest.
struct QualityProfile {
    bool shadows = false;
    int shadowMapSize = 0;         // texels along each side
    float shadowDistance = 0;      // metres from the camera that shadows cover
    float drawDistanceFactor = 1;  // share of the camera's far clip plane drawn
    // Shadow edges blended over the four nearest texels; otherwise one texel a pixel,
    // which is a quarter of the lookups where a processor draws every pixel.
    bool smoothShadowEdges = false;
    // Share of the window's pixels, each way, that the scene is drawn at before it is
    // stretched over the window; the interface is always drawn at the window's own.
    float renderScale = 1;
    AntiAliasing antiAliasing = AntiAliasing::None;
    // The scene's draws are handed to the renderer in parts of about this many triangles
    // (0: all at once). A software renderer's threads then shade one part while the game's
    // thread is still sending the next, instead of waiting for the whole scene.
    int trianglesPerFlush = 0;
};

// Indices past either end read as the nearest entry. A software rasteriser
// draws every pixel on the processor: it draws one entry further down the
// list than a graphics card would at the same level, no sun shadows, the scene
// at a smaller share of the window's pixels, and its edges smoothed by the
// filter rather than by samples.
QualityProfile qualityProfile(int qualityLevel, bool softwareRenderer = false);

// Whether an OpenGL renderer's name (GL_RENDERER) is one that rasterises on the processor.
bool isSoftwareRenderer(const char* rendererName);

}  // namespace app::window
