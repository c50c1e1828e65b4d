/*
 * A small self-contained course that exercises the autoplay from start to outcome. The registered
 * mode stores the level index and loads the scene, and start then sets up either the wheel or the
 * walker. On foot, reaching the drive zone shows the drive button, Drive hides the walker and
 * brings up the engine button, and startEngine lets the bus go. From there the zones the bus
 * enters advance next_ until outcome_ settles, which the autoplay reads on each frame.
 */
#include "app/autoplay_course.h"
#include "engine/run_context.h"

#include <fstream>
#include <sstream>

#include "app/session.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/rigidbody.h"
#include "engine/scene_manager.h"
#include "kit/vehicle_controller.h"

namespace app {

int CourseController::level = 0;

void CourseController::start() {
    if (auto vehicle = object().get<kit::VehicleController>()) vehicle->killEngine();
    enginebtn.hide();
    drivebtn.hide();
    // The index counts from 0, so 1 is the level players call 2, the one that starts on foot.
    if (level == 1) {
        walker.show();
    } else {
        walker.hide();
        invoke("showEngineButton", 1);
    }
}

void CourseController::showEngineButton() {
    enginebtn.show();
}

void CourseController::startEngine() {
    if (auto vehicle = object().get<kit::VehicleController>()) vehicle->startEngine();
    enginebtn.hide();
}

void CourseController::Drive() {
    // Hiding the walker is also what moves the autoplay from walking to driving.
    walker.hide();
    drivebtn.hide();
    drivezone.hide();
    invoke("showEngineButton", 0.5f);
}

std::vector<engine::Ref<engine::GameObject>> CourseController::autoplayRoute() const {
    return kit::waypointsOf(route);
}

void CourseController::triggerEnter(engine::GameObject& zone) {
    // Once the outcome is settled, later zones cannot change it.
    if (outcome_ != kit::LevelOutcome::Playing) return;
    for (int i = 0; i < zones.size(); ++i) {
        if (zones.items()[static_cast<size_t>(i)] != engine::Ref<engine::GameObject>(zone)) continue;
        // Any listed zone other than the next one fails the run, including one already passed:
        // with next_ at 2, entering index 0 again ends it. A zone that is not in the list falls
        // through the loop with no effect.
        if (i != next_) {
            engine::Log::info("Course zone " + std::to_string(i + 1) + " entered out of order");
            outcome_ = kit::LevelOutcome::Failed;
            return;
        }
        engine::Log::info("Course zone " + std::to_string(i + 1) + " \"" + zone.tag() + "\" passed");
        ++next_;
        if (next_ == zones.size()) {
            // The high drag slows the bus down after the last zone.
            if (auto rb = object().get<engine::Rigidbody>()) rb->drag = 10;
            outcome_ = kit::LevelOutcome::Complete;
        }
        return;
    }
}

void CourseController::describe(engine::Layout<CourseController>& l) {
    l.field(COACHLINE_FIELD(CourseController, zones)).atLeast(3);
    l.field(COACHLINE_FIELD(CourseController, route));
    l.field(COACHLINE_FIELD(CourseController, walker));
    l.field(COACHLINE_FIELD(CourseController, drivezone));
    l.field(COACHLINE_FIELD(CourseController, drivebtn));
    l.field(COACHLINE_FIELD(CourseController, enginebtn));
    l.field(COACHLINE_FIELD(CourseController, speed));
    l.op("Drive", &CourseController::Drive);
    l.op("startEngine", &CourseController::startEngine);
    l.op("showEngineButton", &CourseController::showEngineButton);
}

void CourseWalker::triggerEnter(engine::GameObject& zone) {
    // Only the tag is compared, so other triggers the walker touches leave the button alone.
    if (zone.compareTag("drive")) drivebtn.show();
}

void CourseWalker::triggerExit(engine::GameObject& zone) {
    if (zone.compareTag("drive")) drivebtn.hide();
}

void CourseWalker::describe(engine::Layout<CourseWalker>& l) {
    l.field(COACHLINE_FIELD(CourseWalker, drivebtn));
}

void registerAutoplayCourse() {
    auto& types = engine::TypeRegistry::instance();
    types.add<CourseController>();
    types.add<CourseWalker>();
    kit::AutoplayModes::add(
        {"course", 2, [](int index) {
             std::filesystem::path file = assetFolder() / "scenes" / "autoplay_course.json";
             std::ifstream in(file);
             // Returning false makes Autoplay::run report that the level could not be started and
             // exit with 2.
             if (!in) {
                 engine::Log::error("The autoplay course \"" + file.string() + "\" cannot be read");
                 return false;
             }
             std::stringstream text;
             text << in.rdbuf();
             // Set before the load, because start reads it to choose between wheel and walker.
             CourseController::level = index;
             engine::Engine::current().scenes().loadFromText("AutoplayCourse", text.str());
             return true;
         }});
}

}  // namespace app

// Each run starts from these values (engine::RunContext).
COACHLINE_RUN_VALUE(app::CourseController::level);
