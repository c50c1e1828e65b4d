#pragma once

#include <string>

#include "engine/game_object.h"
#include "engine/routine.h"
#include "engine/widgets.h"

// The profile screen ("Profile"): a name, a company name, a flag and a
// picture, each saved the moment it is chosen.
class PlayerData : public engine::Component {
    COACHLINE_COMPONENT(PlayerData)
  public:
    engine::Ref<engine::InputField> inputtext;
    engine::Ref<engine::InputField> inputtextcompany;
    std::string savename;
    std::string savecompanyname;
    engine::Ref<engine::GameObject> addpanel;
    // Laid out with the screen; its logic leaves them alone.
    engine::Ref<engine::GameObject> nameofplayer;
    engine::Ref<engine::GameObject> nameofcompany;
    engine::Ref<engine::GameObject> selectorsflag;
    engine::Ref<engine::GameObject> selectorimg;
    engine::Ref<engine::GameObject> loadname;
    engine::Ref<engine::GameObject> loadcompanyname;
    engine::Ref<engine::GameObject> editloadname;
    engine::Ref<engine::GameObject> editloadcompanyname;

    void setname();
    void setCompany();
    void setfalgname(std::string flagname);
    void setprofilepic(std::string picname);
    void loadscene();
    void okbutton() {}

    static void describe(engine::Layout<PlayerData>& l);

  protected:
    void start() override;

  private:
    engine::Routine coverTheStart();
};
