#pragma once

#include "app/window/quality.h"
#include "engine/camera.h"
#include "engine/matrix.h"
#include "engine/render_settings.h"

namespace app::window {

// How the scene is seen this frame: through the active camera, cut at the
// camera's far clip plane shortened by the quality level's draw distance.
struct SceneView {
    engine::Mat4 view;
    engine::Mat4 projection;
    engine::Vec3 eye;
    engine::Quat rotation;
    float fieldOfView = 60;
    float aspect = 1;
    float farPlane = 1000;
    engine::Mat4 viewProjection() const { return projection * view; }
};

SceneView cameraView(const engine::Camera& camera, int pixelWidth, int pixelHeight,
                     const QualityProfile& quality);

// The light the scene is drawn in: the first enabled directional light on a
// shown object (its forward is the way the light travels), and the ambient
// light and fog of the render settings.
struct SceneLighting {
    bool sun = false;
    engine::Vec3 sunDirection{0, -1, 0};
    engine::Vec3 sunColor{0, 0, 0};  // colour times intensity
    bool sunShadows = false;
    engine::Vec3 ambient{0.5f, 0.5f, 0.5f};
    int fogMode = 0;  // 0 none, 1 linear, 2 exponential, 3 exponential squared
    engine::Vec3 fogColor;
    float fogDensity = 0, fogStart = 0, fogEnd = 1;
};

SceneLighting sceneLighting(const engine::RenderSettings& settings);

// How dark the light leaves the world, 0 broad day … 1 full night, from all the light there is (sun and
// sky): the levels that leave the sun out light a day by the sky alone, so no sun is no night.
float darkness(const SceneLighting& lighting);

}  // namespace app::window
