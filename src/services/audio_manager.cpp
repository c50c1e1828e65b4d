/*
 * Plays a clip on the shared source, doing nothing when either is absent, and fills the source and
 * the four clips from layout members of the same names.
 */
#include "services/audio_manager.h"

#include "services/layout_members.h"

void AudioManager::PlaySound(const engine::AudioClip& clip) {
    if (audioSource && clip.valid()) audioSource->playOneShot(clip);
}

void engine::FieldTraits<AudioManager>::bind(AudioManager& out, const LayoutValue& v, BindContext& ctx) {
    services::LayoutMembers(v, ctx, "InAppReview.audioManager")
        .member("audioSource", out.audioSource)
        .member("sadClip", out.sadClip)
        .member("happyClip", out.happyClip)
        .member("clickClip", out.clickClip)
        .member("openDialogClip", out.openDialogClip);
}
