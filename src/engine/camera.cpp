#include "engine/camera.h"

#include "engine/scene_manager.h"

namespace engine {

Ref<Camera> Camera::main() {
    Ref<Camera> best;
    float bestDepth = 0;
    for (const Ref<Camera>& cam : SceneManager::findObjectsOfType<Camera>()) {
        if (!cam->isActiveAndEnabled()) continue;
        if (!best || cam->depth >= bestDepth) {
            best = cam;
            bestDepth = cam->depth;
        }
    }
    return best;
}

void Camera::describe(Layout<Camera>& l) {
    l.field("fieldOfView", &Camera::fieldOfView);
    l.field("nearClipPlane", &Camera::nearClipPlane);
    l.field("farClipPlane", &Camera::farClipPlane);
    l.field("depth", &Camera::depth);
    l.field("backgroundColor", &Camera::backgroundColor);
}

void Light::describe(Layout<Light>& l) {
    l.field("color", &Light::color);
    l.field("intensity", &Light::intensity);
    l.field("range", &Light::range);
    l.field("shadows", &Light::shadows);
}

}  // namespace engine
