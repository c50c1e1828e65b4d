/*
 * Picks the camera to draw through by scanning the scene's cameras on each call, and binds camera
 * and light fields from layouts. A light's kind goes through its own name table, and a bad value
 * is reported to the bind context.
 */
#include "engine/camera.h"

#include <string>
#include <utility>

#include "engine/scene_manager.h"

namespace engine {

Ref<Camera> Camera::main() {
    Ref<Camera> best;
    float bestDepth = 0;
    for (const Ref<Camera>& cam : SceneManager::findObjectsOfType<Camera>()) {
        if (!cam->isActiveAndEnabled()) continue;
        // The first usable camera wins whatever its depth, so a lone one at -1 is still found;
        // after that >= lets a later equal depth replace it.
        if (!best || cam->depth >= bestDepth) {
            best = cam;
            bestDepth = cam->depth;
        }
    }
    return best;
}

void Camera::describe(Layout<Camera>& l) {
    l.field(COACHLINE_FIELD(Camera, fieldOfView));
    l.field(COACHLINE_FIELD(Camera, nearClipPlane));
    l.field(COACHLINE_FIELD(Camera, farClipPlane));
    l.field(COACHLINE_FIELD(Camera, depth));
    l.field(COACHLINE_FIELD(Camera, backgroundColor));
}

void FieldTraits<LightType>::bind(LightType& out, const LayoutValue& v, BindContext& ctx) {
    std::string name;
    if (!v.asString(name)) {
        ctx.problem("expected a light's kind, found " + v.dump());
        return;
    }
    static const std::pair<const char*, LightType> kKinds[] = {
        {"Directional", LightType::Directional}, {"Point", LightType::Point}, {"Spot", LightType::Spot}};
    // The match is case-sensitive, and a name outside the table leaves out unchanged.
    for (const auto& [words, kind] : kKinds)
        if (name == words) {
            out = kind;
            return;
        }
    ctx.problem("expected Directional, Point or Spot, found " + v.dump());
}

void Light::describe(Layout<Light>& l) {
    // The layout key is lightType although the member is type.
    l.field("lightType", &Light::type);
    l.field(COACHLINE_FIELD(Light, color));
    l.field(COACHLINE_FIELD(Light, intensity));
    l.field(COACHLINE_FIELD(Light, range));
    l.field(COACHLINE_FIELD(Light, shadows));
}

}  // namespace engine
