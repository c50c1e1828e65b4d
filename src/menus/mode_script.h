/*
 * Declares the component behind the mode screen. start() launches openingSequence(), which ends by
 * showing modepanel; the public operations are bound by name in describe().
 */
#pragma once

#include "engine/audio.h"
#include "engine/game_object.h"
#include "engine/routine.h"
#include "engine/widgets.h"

// The mode screen: day city, route, race or parking, each to its level screen.
class ModeScript : public engine::Component {
    COACHLINE_COMPONENT(ModeScript)
  public:
    engine::Ref<engine::Text> totalCoins;
    engine::Ref<engine::GameObject> loadingpanel;
    // start() does not touch this one; it is shown when the opening sequence ends.
    engine::Ref<engine::GameObject> modepanel;
    engine::Ref<engine::AudioSource> modesound;

    void Daymode();
    void offroadmode();
    void Racingmode();
    void parkingmode();
    void Classicmode();
    void OffroadTracksmode();
    void Back();
    void Addbtn();

    static void describe(engine::Layout<ModeScript>& l);

  protected:
    void start() override;

  private:
    engine::Routine openingSequence();
    engine::Routine loadAfterASecond(std::string_view scene);
};
