#pragma once

#include <string>

#include "engine/game_object.h"

// The share control: hands the share sheet a text made of the message, a
// line break and the game's store link (links.share in settings).
class NativeShareManager : public engine::Component {
    COACHLINE_COMPONENT(NativeShareManager)
  public:
    static inline engine::Ref<NativeShareManager> instance;

    std::string shareMessage = "Check out this awesome game!";
    std::string shareURL;  // from settings, never from a layout

    void ShareGame();
    std::string shareText() const { return shareMessage + "\n" + shareURL; }

    static void describe(engine::Layout<NativeShareManager>& l);

  protected:
    void awake() override;
};
