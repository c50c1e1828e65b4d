/*
 * Runs one level without a player and turns the result into a log line and an exit code. The
 * target text is parsed first, run then starts the level through its registered mode, and play
 * steps frames until the level reports an outcome, the engine is asked to quit or a limit is
 * reached. On each frame play asks the level for its controls, walker, route and speed, so the
 * level script decides what is done and this loop only carries it out. Exit codes are 0 for
 * complete, 1 for failed or stuck, and 2 when no level was started.
 */
#include "app/autoplay.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <ostream>

#include "app/autoplay_controls.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/saved_store.h"
#include "engine/scene_manager.h"
#include "engine/widgets.h"
#include "kit/ai_driver.h"
#include "kit/autoplay_level.h"
#include "kit/touch_joystick.h"
#include "kit/vehicle_controller.h"

namespace app {

using engine::GameObject;
using engine::Ref;
using engine::Vec3;

namespace {

// A name listed here only passes the syntax check; run still looks the mode up in
// kit::AutoplayModes and refuses it if it has no levels.
const char* const kModes[] = {"route", "day", "race", "parking", "classic", "offroad", "course"};

std::string finalLine(const std::string& label, const char* outcome, double seconds) {
    char time[32];
    std::snprintf(time, sizeof time, "%.2f", seconds);
    return label + " " + outcome + " after " + time + " s of game time";
}

// The walking driver heads for his boarding point: his transform moves (a
// body on him follows), and a stick on him shows the way for footsteps.
void walk(GameObject& walker, const Vec3& to, float step) {
    Vec3 from = walker.transform().position();
    // Height is left out, so a boarding point above or below the walker neither tilts him nor
    // keeps him from arriving.
    Vec3 way{to.x - from.x, 0, to.z - from.z};
    float distance = way.length();
    auto stick = walker.get<kit::TouchJoystick>();
    // Within 5 cm counts as arrived; this also keeps the division below away from a zero distance.
    if (distance < 0.05f) {
        if (stick) stick->release();
        return;
    }
    Vec3 dir = way / distance;
    // The step is capped at the remaining distance so that he cannot overshoot: with 0.07 m left
    // and a step of 0.1 m he moves 0.07 m.
    walker.transform().setPosition(from + dir * std::min(step, distance));
    walker.transform().setRotation(engine::Quat::lookRotation(dir));
    if (stick) stick->setInput({0, 1});
}

}  // namespace

std::string parseAutoplayTarget(const std::string& text, AutoplayTarget& out) {
    auto colon = text.find(':');
    if (colon == std::string::npos) return "\"" + text + "\" is not MODE:LEVEL";
    std::string mode = text.substr(0, colon);
    std::string number = text.substr(colon + 1);
    bool known = false;
    for (const char* m : kModes) known = known || mode == m;
    if (!known)
        return "\"" + mode + "\" is not a mode (route, day, race, parking, classic, offroad or course)";
    int level = 0;
    // The number must use up the whole text: "3x" stops before the end, an empty text or an
    // overflow sets ec, and "0" fails the range test. In each case out is left untouched.
    auto r = std::from_chars(number.data(), number.data() + number.size(), level);
    if (r.ec != std::errc() || r.ptr != number.data() + number.size() || level < 1)
        return "\"" + number + "\" is not a level number (levels count from 1)";
    out = {mode, level};
    return {};
}

// A frame rate of zero or less falls back to 60, because the frame length and the frame limit are
// both derived from it.
Autoplay::Autoplay(engine::Engine& engine, double fps) : engine_(engine), fps_(fps > 0 ? fps : 60) {}

int Autoplay::run(const AutoplayTarget& target, std::ostream& out) {
    const kit::AutoplayMode* mode = kit::AutoplayModes::find(target.mode);
    if (!mode || mode->levelCount <= 0) {
        out << "autoplay: mode \"" << target.mode << "\" has no levels in this build\n";
        return 2;
    }
    if (target.level > mode->levelCount) {
        out << "autoplay: mode \"" << target.mode << "\" has levels 1 to " << mode->levelCount
            << "; there is no level " << target.level << "\n";
        return 2;
    }
    // Players count levels from 1 and modes count from 0, so "route:3" starts index 2.
    if (!mode->start(target.level - 1)) {
        out << "autoplay: " << target.mode << " level " << target.level << " could not be started\n";
        return 2;
    }
    const std::string label = target.mode + ":" + std::to_string(target.level);
    engine_.transcript().add("autoplay", label + " started");
    return play(label, out);
}

int Autoplay::play(const std::string& label, std::ostream& out) {
    const engine::Ticks frame = engine::frameTicks(fps_);
    const double begin = engine_.clock().time();
    double lastProgress = begin;
    Vec3 progressMark;
    bool marked = false;
    std::map<std::string, bool, std::less<>> shown;  // controls pressable on the last frame
    AutoplayControls controls(engine_.scenes());
    const char* outcome = "stuck";
    // Game time can stand still (a pause, time scale 0): the frame count bounds the run all the same.
    const long long maxFrames = static_cast<long long>(timeLimit * fps_ * 20) + 1;
    // With the default limit at 60 frames per second this allows 1200 * 60 * 20 + 1 = 1,440,001
    // frames.
    for (long long f = 0; f < maxFrames; ++f) {
        stepFrame_ ? stepFrame_(frame) : engine_.step(frame);
        const double now = engine_.clock().time();
        if (engine_.quitRequested()) {
            outcome = "failed";
            break;
        }
        kit::AutoplayLevel* level = kit::findAutoplayLevel();
        // The outcome is read before the time limits, so a level completed on the very frame that
        // crosses a limit still counts as complete.
        if (level) {
            kit::LevelOutcome state = level->autoplayOutcome();
            if (state != kit::LevelOutcome::Playing) {
                outcome = state == kit::LevelOutcome::Complete ? "complete" : "failed";
                break;
            }
        }
        if (now - begin > timeLimit || now - lastProgress > stuckAfter) break;
        // No level script is present, for instance between scenes: frames go on and both time
        // limits keep counting.
        if (!level) continue;

        // Taps: each control once per appearance.
        for (const std::string& control : level->autoplayControls()) {
            auto button = controls.pressable(control);
            bool pressable = static_cast<bool>(button);
            // A tap happens only on the change from not pressable to pressable. A control that
            // stays up is not tapped again, while one that goes away for a frame and returns is.
            if (pressable && !shown[control]) {
                engine_.transcript().add("autoplay", "tap \"" + control + "\"");
                button->press();
                lastProgress = now;
            }
            shown[control] = pressable;
        }

        // On foot, or at the wheel.
        Ref<GameObject> walker = level->autoplayWalker();
        Ref<GameObject> boarding = level->autoplayBoardingPoint();
        Ref<GameObject> moving;
        // Once the walker is hidden, as when he boards, this test fails and control passes to the
        // vehicle branch.
        if (walker && walker->activeInHierarchy() && boarding) {
            walk(*walker, boarding->transform().position(),
                 static_cast<float>(walkSpeed * engine_.clock().deltaTime()));
            moving = walker;
        } else if (auto vehicle = kit::PlayerVehicle::current()) {
            GameObject& bus = vehicle->object();
            auto ai = bus.get<kit::AIDriver>();
            if (!ai) ai = Ref<kit::AIDriver>(bus.add<kit::AIDriver>());
            std::vector<Ref<GameObject>> route = level->autoplayRoute();
            // The route is compared on each frame, so a level may change it midway and setRoute
            // still runs only on a difference.
            if (ai->waypoints.items() != route) ai->setRoute(route);
            ai->targetSpeed = level->autoplaySpeed();
            if (!ai->enabled()) ai->setEnabled(true);
            moving = Ref<GameObject>(bus);
        }
        if (moving) {
            Vec3 at = moving->transform().position();
            // The mark moves only after more than 1 m, so trembling on the spot is no progress but
            // slow creeping is: three steps of 0.4 m in one direction add up to 1.2 m and reset
            // the stuck timer.
            if (!marked || Vec3::distance(at, progressMark) > 1) {
                marked = true;
                progressMark = at;
                lastProgress = now;
            }
        }
    }
    // The run is over: the autoplay lets go of the wheel, as a player would.
    if (auto vehicle = kit::PlayerVehicle::current())
        if (auto ai = vehicle->object().get<kit::AIDriver>()) ai->setEnabled(false);
    const double taken = engine_.clock().time() - begin;
    std::string line = finalLine(label, outcome, taken);
    engine_.transcript().add("autoplay", line);
    engine_.store().flush();
    out << "autoplay " << line << "\n";
    // The std::string makes this compare the text; two const char pointers would compare
    // addresses.
    return std::string(outcome) == "complete" ? 0 : 1;
}

}  // namespace app
