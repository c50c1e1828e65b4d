/*
 * Tracks probe renders with two counters: a request puts requested_ one above completed_, and the
 * late update brings them level and publishes a new cube map. With both at 3, renderProbe returns
 * 4, and so does a second call before the late update. Once 4 completes, the next request gets 5.
 */
#include "engine/reflection_probe.h"

#include "engine/engine.h"

namespace engine {

int ReflectionProbe::renderProbe() {
    if (mode != ReflectionProbeMode::Realtime || !isActiveAndEnabled()) return 0;
    // Requests made before the pending one completes share its render.
    if (requested_ <= completed_) requested_ = completed_ + 1;
    return requested_;
}

void ReflectionProbe::onEnable() {
    if (refreshMode == ReflectionProbeRefreshMode::OnAwake) renderProbe();
}

void ReflectionProbe::lateUpdate() {
    // Comes before the check below, so an every-frame request completes in this same call.
    if (refreshMode == ReflectionProbeRefreshMode::EveryFrame) renderProbe();
    if (requested_ > completed_) completePendingRender();
}

void ReflectionProbe::completePendingRender() {
    completed_ = requested_;
    auto faces = std::make_shared<Cubemap>();
    faces->name = object().name() + " probe";
    faces->size = resolution;
    faces->format = hdr ? TextureFormat::RGBAHalf : TextureFormat::RGBA32;
    // Headless, the faces are what the probe saw: the sky as it is now.
    if (const auto& sky = Engine::current().render().skybox)
        faces->capturedSky = std::make_shared<Material>(*sky);
    faces->revision = completed_;
    // The pointer is replaced, not the old cube map's contents, so whoever still holds that one
    // keeps its faces.
    texture_ = std::move(faces);
}

void ReflectionProbe::describe(Layout<ReflectionProbe>& l) {
    l.field(COACHLINE_FIELD(ReflectionProbe, resolution));
    l.field(COACHLINE_FIELD(ReflectionProbe, hdr));
    l.field(COACHLINE_FIELD(ReflectionProbe, cullingMask));
    l.field(COACHLINE_FIELD(ReflectionProbe, intensity));
    l.op("RenderProbe", &ReflectionProbe::renderProbe);
}

}  // namespace engine
