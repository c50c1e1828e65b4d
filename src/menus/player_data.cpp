/*
 * Saves the profile choices to the preferences as they are made, then leads on to the daily reward
 * scene. Each setter writes its own key, so the choices can come in any order and a later one
 * replaces the earlier.
 */
#include "menus/player_data.h"

#include "engine/prefs.h"
#include "menus/screen_setup.h"
#include "shell/saved_keys.h"
#include "shell/scene_names.h"

void PlayerData::start() {
    addpanel.show();
    startRoutine(coverTheStart());
}

// The panel stays up for 2 + 2 = 4 seconds.
engine::Routine PlayerData::coverTheStart() {
    co_await engine::wait(2);
    co_await engine::wait(2);
    addpanel.hide();
}

void PlayerData::setname() {
    // Saved just as the field returns it, so an empty field stores an empty name.
    savename = inputtext->text();
    engine::Prefs::setString(keys::kName, savename);
}

void PlayerData::setCompany() {
    savecompanyname = inputtextcompany->text();
    engine::Prefs::setString(keys::kCompanyName, savecompanyname);
}

void PlayerData::setfalgname(std::string flagname) {
    engine::Prefs::setString(keys::kFlagName, flagname);
}

void PlayerData::setprofilepic(std::string picname) {
    engine::Prefs::setString(keys::kPic, picname);
}

// Has nothing to save: each setter has already written its value.
void PlayerData::loadscene() {
    menus::loadScene(scenes::kDailyReward);
}

void PlayerData::describe(engine::Layout<PlayerData>& l) {
    using C = PlayerData;
    l.field(COACHLINE_FIELD(C, inputtext));
    l.field(COACHLINE_FIELD(C, inputtextcompany));
    l.field(COACHLINE_FIELD(C, addpanel));
    l.field(COACHLINE_FIELD(C, nameofplayer));
    l.field(COACHLINE_FIELD(C, nameofcompany));
    l.field(COACHLINE_FIELD(C, selectorsflag));
    l.field(COACHLINE_FIELD(C, selectorimg));
    l.field(COACHLINE_FIELD(C, loadname));
    l.field(COACHLINE_FIELD(C, loadcompanyname));
    l.field(COACHLINE_FIELD(C, editloadname));
    l.field(COACHLINE_FIELD(C, editloadcompanyname));
    l.op("setname", &C::setname);
    l.op("setCompany", &C::setCompany);
    l.op("setfalgname", &C::setfalgname);
    l.op("setprofilepic", &C::setprofilepic);
    l.op("loadscene", &C::loadscene);
    l.op("okbutton", &C::okbutton);
}
