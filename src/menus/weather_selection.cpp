/*
 * Saves the picked weather and loads the level screen, or returns to the mode screen, once a timed
 * loading panel has given way to the choices.
 */
#include "menus/weather_selection.h"

#include "engine/prefs.h"
#include "menus/screen_setup.h"
#include "shell/saved_keys.h"
#include "shell/scene_names.h"

void WeatherSelection::start() {
    loadingpanel.show();
    startRoutine(openingSequence());
    totalCoins->text = std::to_string(coins::balance());
}

// The loading panel stays for 2 + 2 = 4 seconds, a fixed time that follows no real loading, and
// the sound starts only as the choices appear.
engine::Routine WeatherSelection::openingSequence() {
    co_await engine::wait(2);
    co_await engine::wait(2);
    loadingpanel.hide();
    modesound->play();
    modepanel.show();
}

// The three weather buttons all end here. The setting is written before the scene is loaded, so
// the next screen already finds the new value.
void WeatherSelection::chooseWeather(std::string_view weather) {
    engine::Prefs::setString(keys::kWeather, weather);
    menus::loadScene(scenes::kLevel);
}

void WeatherSelection::Dayweather() {
    chooseWeather(keys::kWeatherDay);
}
void WeatherSelection::Nightweather() {
    chooseWeather(keys::kWeatherNight);
}
void WeatherSelection::Rainweather() {
    chooseWeather(keys::kWeatherRain);
}
void WeatherSelection::Back() {
    menus::loadScene(scenes::kMode);
}

void WeatherSelection::describe(engine::Layout<WeatherSelection>& l) {
    l.field(COACHLINE_FIELD(WeatherSelection, totalCoins));
    l.field(COACHLINE_FIELD(WeatherSelection, loadingpanel));
    l.field(COACHLINE_FIELD(WeatherSelection, modepanel));
    l.field(COACHLINE_FIELD(WeatherSelection, modesound));
    l.op("Dayweather", &WeatherSelection::Dayweather);
    l.op("Nightweather", &WeatherSelection::Nightweather);
    l.op("Rainweather", &WeatherSelection::Rainweather);
    l.op("Back", &WeatherSelection::Back);
}
