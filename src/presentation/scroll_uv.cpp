/*
 * Derives the texture offset from the game clock on each update, so no running sum is kept between
 * frames.
 */
#include "presentation/scroll_uv.h"

#include "engine/log.h"
#include "engine/renderer.h"
#include "engine/time.h"

void ScrollUV::describe(engine::Layout<ScrollUV>& l) {
    l.field(COACHLINE_FIELD(ScrollUV, scrollSpeed_X));
    l.field(COACHLINE_FIELD(ScrollUV, scrollSpeed_Y));
}

void ScrollUV::update() {
    auto renderer = object().get<engine::Renderer>();
    auto material = renderer && renderer->sharedMaterial() ? renderer->material() : nullptr;
    if (!material) {
        // Reported once per component, or the log would gain this error every frame.
        if (!reportedNoRenderer_) {
            reportedNoRenderer_ = true;
            engine::Log::error("ScrollUV on \"" + object().name() +
                               "\": the object has no Renderer with a material");
        }
        return;
    }
    const float t = engine::Time::time();
    // At speed 0.5, t = 3 gives an offset of 1.5.
    material->setTextureOffset("_MainTex", {t * scrollSpeed_X, t * scrollSpeed_Y});
}
