#pragma once

#include "engine/audio.h"

// The sounds of the star-rating dialog.
struct AudioManager {
    engine::Ref<engine::AudioSource> audioSource;
    engine::AudioClip sadClip;
    engine::AudioClip happyClip;
    engine::AudioClip clickClip;
    engine::AudioClip openDialogClip;

    // Plays the clip once when both the source and the clip are there.
    void PlaySound(const engine::AudioClip& clip);
};

template <>
struct engine::FieldTraits<AudioManager> {
    static void bind(AudioManager& out, const LayoutValue& v, BindContext& ctx);
};
