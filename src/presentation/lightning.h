#pragma once

#include "engine/audio.h"
#include "engine/game_object.h"
#include "engine/layout_list.h"

// Random lightning while its object is shown: a dark spell of `offMin` to
// `offMax` seconds, the flash object shown, thunder from the object's own
// audio source a moment later, the flash hidden again, and so on. While the
// flash is up the render settings say so, and the window lights the sky and
// the land with it. A storm that ends mid-flash takes its flash with it.
class Lightning : public engine::Component {
    COACHLINE_COMPONENT(Lightning)
  public:
    float offMin = 5;
    float offMax = 30;
    float onMin = 0.05f;
    float onMax = 0.1f;
    engine::Ref<engine::GameObject> lightning;
    engine::LayoutList<engine::AudioClip> Thunder;

    static void describe(engine::Layout<Lightning>& l);

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    engine::Routine flashes();
    void playThunder();
    void setFlash(bool on);

    bool reportedSilence_ = false;
};
