#pragma once

#include <string_view>

#include "engine/audio.h"
#include "engine/game_object.h"
#include "engine/routine.h"
#include "engine/widgets.h"

// A screen of its own for the weather: day, night or rain, then the route
// level screen.
class WeatherSelection : public engine::Component {
    COACHLINE_COMPONENT(WeatherSelection)
  public:
    engine::Ref<engine::Text> totalCoins;
    engine::Ref<engine::GameObject> loadingpanel;
    engine::Ref<engine::GameObject> modepanel;
    engine::Ref<engine::AudioSource> modesound;

    void Dayweather();
    void Nightweather();
    void Rainweather();
    void Back();

    static void describe(engine::Layout<WeatherSelection>& l);

  protected:
    void start() override;

  private:
    engine::Routine openingSequence();
    void chooseWeather(std::string_view weather);
};
