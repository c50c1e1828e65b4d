#include "app/window/scene_view.h"

#include <algorithm>

#include "engine/scene_manager.h"

namespace app::window {

using engine::Mat4;
using engine::Vec3;

SceneView cameraView(const engine::Camera& camera, int pixelWidth, int pixelHeight,
                     const QualityProfile& quality) {
    SceneView v;
    const engine::Transform& t = camera.transform();
    v.eye = t.position();
    v.rotation = t.rotation();
    v.aspect = static_cast<float>(std::max(1, pixelWidth)) / static_cast<float>(std::max(1, pixelHeight));
    v.fieldOfView = std::clamp(camera.fieldOfView, 1.0f, 179.0f);
    float nearPlane = std::max(0.01f, camera.nearClipPlane);
    v.farPlane = std::max(nearPlane * 2, camera.farClipPlane * quality.drawDistanceFactor);
    v.view = Mat4::view(v.eye, v.rotation);
    v.projection = Mat4::perspective(v.fieldOfView, v.aspect, nearPlane, v.farPlane);
    return v;
}

SceneLighting sceneLighting(const engine::RenderSettings& settings) {
    SceneLighting l;
    for (const auto& light : engine::SceneManager::findObjectsOfType<engine::Light>()) {
        if (!light->isActiveAndEnabled() || light->type != engine::LightType::Directional) continue;
        l.sun = true;
        l.sunDirection = light->transform().forward().normalized();
        float k = std::max(0.0f, light->intensity);
        l.sunColor = {light->color.r * k, light->color.g * k, light->color.b * k};
        l.sunShadows = light->shadows;
        break;
    }
    float a = std::max(0.0f, settings.ambientIntensity);
    // The light from the sky is as bright as the sky is: a night or rain sky, turned down, lights less,
    // so that headlights and street lamps show at night.
    if (settings.skybox && settings.skybox->hasProperty("_Exposure"))
        a *= std::clamp(settings.skybox->getFloat("_Exposure"), 0.2f, 1.0f);
    l.ambient = {settings.ambientLight.r * a, settings.ambientLight.g * a, settings.ambientLight.b * a};
    // A lightning flash lights the land from the whole sky at once, a little blue.
    if (settings.lightningFlash) l.ambient = l.ambient + engine::Vec3{0.8f, 0.85f, 1.0f};
    if (settings.fog) {
        switch (settings.fogMode) {
            case engine::FogMode::Linear:
                l.fogMode = 1;
                break;
            case engine::FogMode::Exponential:
                l.fogMode = 2;
                break;
            case engine::FogMode::ExponentialSquared:
                l.fogMode = 3;
                break;
        }
        l.fogColor = {settings.fogColor.r, settings.fogColor.g, settings.fogColor.b};
        l.fogDensity = std::max(0.0f, settings.fogDensity);
        l.fogStart = settings.fogStartDistance;
        l.fogEnd = std::max(settings.fogStartDistance + 0.01f, settings.fogEndDistance);
    }
    return l;
}

float darkness(const SceneLighting& lighting) {
    const Vec3 sun = lighting.sun ? lighting.sunColor : Vec3{};
    const float light = sun.x + sun.y + sun.z + lighting.ambient.x + lighting.ambient.y + lighting.ambient.z;
    // A white sky alone (3) is day; a night sky's light (under 0.8) is night; rain lies between.
    constexpr float kDay = 2.6f, kNight = 0.8f;
    return std::clamp((kDay - light) / (kDay - kNight), 0.0f, 1.0f);
}

}  // namespace app::window
