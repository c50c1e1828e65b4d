#pragma once

#include <string>

#include "engine/audio.h"
#include "engine/game_object.h"

// Types the text of the interface text on its object one character at a
// time whenever the object is shown, as a typewriter would.
class AutoTypeText : public engine::Component {
    COACHLINE_COMPONENT(AutoTypeText)
  public:
    float letterPause = 0.2f;
    std::string word;
    engine::AudioClip sound;  // kept for the layouts
    engine::AudioClip music;  // kept for the layouts

    static void describe(engine::Layout<AutoTypeText>& l);

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    engine::Routine typeText();
};
