/*
 * Runs the mode screen. start() shows the coin balance and puts up a loading panel, and the
 * opening sequence takes it off after about four seconds, with an ad asked for half-way, before it
 * shows the mode panel. From there each operation leads to another scene or to a link, two of the
 * modes after a one-second wait.
 */
#include "menus/mode_script.h"

#include "ads/callads.h"
#include "menus/screen_setup.h"
#include "platform/settings.h"
#include "platform/url_opener.h"
#include "shell/saved_keys.h"
#include "shell/scene_names.h"

void ModeScript::start() {
    totalCoins->text = std::to_string(coins::balance());
    loadingpanel.show();
    startRoutine(openingSequence());
}

engine::Routine ModeScript::openingSequence() {
    co_await engine::wait(2);
    // The ad call is not awaited, so the second wait begins as soon as it returns.
    callads::Placements().mode_inter();
    co_await engine::wait(2);
    loadingpanel.hide();
    modepanel.show();
    modesound->play();
}

// The view is kept across the wait, so the characters behind it must outlive the routine. The
// callers pass the scenes:: constants; a temporary string would be gone by then.
engine::Routine ModeScript::loadAfterASecond(std::string_view scene) {
    co_await engine::wait(1);
    menus::loadScene(scene);
}

void ModeScript::Daymode() {
    menus::loadScene(scenes::kLevelDay);
}
void ModeScript::offroadmode() {
    startRoutine(loadAfterASecond(scenes::kLevel));
}
void ModeScript::Racingmode() {
    startRoutine(loadAfterASecond(scenes::kLevelRace));
}
void ModeScript::parkingmode() {
    menus::loadScene(scenes::kLevelParking);
}
void ModeScript::Classicmode() {
    menus::loadScene(scenes::kLevelClassicCity);
}
void ModeScript::OffroadTracksmode() {
    menus::loadScene(scenes::kLevelOffroadMode);
}
void ModeScript::Back() {
    menus::loadScene(scenes::kGarage);
}
void ModeScript::Addbtn() {
    platform::UrlOpener::open(platform::Settings::current().links.otherGame);
}

void ModeScript::describe(engine::Layout<ModeScript>& l) {
    l.field(COACHLINE_FIELD(ModeScript, totalCoins));
    l.field(COACHLINE_FIELD(ModeScript, loadingpanel));
    l.field(COACHLINE_FIELD(ModeScript, modepanel));
    l.field(COACHLINE_FIELD(ModeScript, modesound));
    l.op("Daymode", &ModeScript::Daymode);
    l.op("offroadmode", &ModeScript::offroadmode);
    l.op("Racingmode", &ModeScript::Racingmode);
    l.op("parkingmode", &ModeScript::parkingmode);
    l.op("Classicmode", &ModeScript::Classicmode);
    l.op("OffroadTracksmode", &ModeScript::OffroadTracksmode);
    l.op("Back", &ModeScript::Back);
    l.op("Addbtn", &ModeScript::Addbtn);
}
