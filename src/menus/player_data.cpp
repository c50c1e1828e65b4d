#include "menus/player_data.h"

#include "engine/prefs.h"
#include "menus/screen_setup.h"
#include "shell/saved_keys.h"
#include "shell/scene_names.h"

void PlayerData::start() {
    addpanel.show();
    startRoutine(coverTheStart());
}

engine::Routine PlayerData::coverTheStart() {
    co_await engine::wait(2);
    co_await engine::wait(2);
    addpanel.hide();
}

void PlayerData::setname() {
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

void PlayerData::loadscene() {
    menus::loadScene(scenes::kDailyReward);
}

void PlayerData::describe(engine::Layout<PlayerData>& l) {
    using C = PlayerData;
    l.field("inputtext", &C::inputtext);
    l.field("inputtextcompany", &C::inputtextcompany);
    l.field("addpanel", &C::addpanel);
    l.field("nameofplayer", &C::nameofplayer);
    l.field("nameofcompany", &C::nameofcompany);
    l.field("selectorsflag", &C::selectorsflag);
    l.field("selectorimg", &C::selectorimg);
    l.field("loadname", &C::loadname);
    l.field("loadcompanyname", &C::loadcompanyname);
    l.field("editloadname", &C::editloadname);
    l.field("editloadcompanyname", &C::editloadcompanyname);
    l.op("setname", &C::setname);
    l.op("setCompany", &C::setCompany);
    l.op("setfalgname", &C::setfalgname);
    l.op("setprofilepic", &C::setprofilepic);
    l.op("loadscene", &C::loadscene);
    l.op("okbutton", &C::okbutton);
}
