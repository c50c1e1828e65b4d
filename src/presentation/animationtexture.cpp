/*
 * Adds speed times frame time to a texture offset in each late update and hands the sum to the
 * renderer's first material.
 */
#include "presentation/animationtexture.h"

#include "engine/log.h"
#include "engine/renderer.h"
#include "engine/time.h"

void Animationtexture::describe(engine::Layout<Animationtexture>& l) {
    l.field(COACHLINE_FIELD(Animationtexture, Animationspeed));
    l.field(COACHLINE_FIELD(Animationtexture, uvOffset));
}

void Animationtexture::lateUpdate() {
    const float dt = engine::Time::deltaTime();
    // At the default speed, a frame of 0.02 s moves x by -0.01. The sum comes before the renderer
    // checks, so no early exit can hold it back.
    uvOffset.x += Animationspeed.x * dt;
    uvOffset.y += Animationspeed.y * dt;
    auto renderer = object().get<engine::Renderer>();
    if (!renderer || !renderer->sharedMaterial()) {
        // The flag limits this to one log line instead of one per frame.
        if (!reportedNoRenderer_) {
            reportedNoRenderer_ = true;
            engine::Log::error("Animationtexture on \"" + object().name() +
                               "\": the object has no Renderer with a material");
        }
        return;
    }
    if (renderer->enabled()) renderer->material(0)->setTextureOffset("_MainTex", uvOffset);
}
