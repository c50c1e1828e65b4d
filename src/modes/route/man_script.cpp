#include "modes/route/man_script.h"

#include "menus/selection.h"
#include "modes/route/gameplay_controller.h"
#include "modes/route/route_bus.h"

namespace {

constexpr const char* kBoardingTag = "drive";

// Per on-foot level: the boarding zone and props hidden, the stop zone shown.
struct Boarding {
    int level;
    int zone;   // bustrigger
    int props;  // extraob
    int stop;   // stoppoint
};
constexpr Boarding kBoardings[] = {{0, 0, 0, 0}, {2, 1, 1, 2}, {4, 2, 4, 4}};

}  // namespace

void ManScript::describe(engine::Layout<ManScript>& l) {
    l.field(COACHLINE_FIELD(ManScript, drivebtn));
    l.field(COACHLINE_FIELD(ManScript, blackpanel));
    l.field(COACHLINE_FIELD(ManScript, manager));
    l.op("Drive", &ManScript::Drive);
}

void ManScript::triggerEnter(engine::GameObject& zone) {
    if (zone.compareTag(kBoardingTag)) drivebtn.show();
}

void ManScript::triggerExit(engine::GameObject& zone) {
    if (zone.compareTag(kBoardingTag)) drivebtn.hide();
}

void ManScript::Drive() {
    blackpanel.show();
    const int L = LevelSelectionoffroad::LevelNo;
    for (const Boarding& b : kBoardings) {
        if (b.level != L) continue;
        GameplayController& m = *manager;
        m.bustrigger[b.zone].hide();
        m.extraob[b.props].hide();
        m.setDrivingCamera(true);
        m.mainrcccam.show();
        startRoutine(boardingCut(m.stoppoint[b.stop]));
    }
}

// The cut to the driver's seat. Hiding the driver ends this routine at its
// next wait, so the steps after it still run.
engine::Routine ManScript::boardingCut(engine::Ref<engine::GameObject> stopZone) {
    stopZone.show();
    co_await engine::wait(0.5);
    GameplayController& m = *manager;
    m.ui.show();
    blackpanel.hide();
    m.rcccanvas.show();
    m.simpleman.hide();
    m.simplemancontroller.hide();
    m.allsounds[route::kOnFootAmbience]->stop();
    m.playSound(route::kDriveStart);
}
