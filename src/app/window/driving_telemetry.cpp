/*
 * Writes a running text record of a driving level, one line at a time, to a file that stays open
 * as long as the object lives. open makes the object or returns null when the file cannot be
 * opened. The caller then passes frame the game time and canvas, and lines due less than 0.1 s
 * after the last are skipped. A line starts with the time, takes in the level, walker and bus
 * where they exist, and ends with the pressable buttons.
 */
#include "app/window/driving_telemetry.h"

#include <string>

#include "app/window/driving_hud.h"
#include "engine/log.h"
#include "engine/widgets.h"
#include "kit/autoplay_level.h"
#include "kit/vehicle_controller.h"

namespace app::window {

namespace {
void put(std::string& line, const char* key, const engine::Vec3& p) {
    char part[96];
    std::snprintf(part, sizeof part, " %s=%.2f,%.2f", key, p.x, p.z);
    line += part;
}

void putPose(std::string& line, const char* key, const engine::GameObject& o) {
    const engine::Vec3 p = o.transform().position(), f = o.transform().forward();
    char part[128];
    std::snprintf(part, sizeof part, " %s=%.2f,%.2f,%.3f,%.3f", key, p.x, p.z, f.x, f.z);
    line += part;
}

const char* outcomeName(kit::LevelOutcome o) {
    switch (o) {
        case kit::LevelOutcome::Complete:
            return "complete";
        case kit::LevelOutcome::Failed:
            return "failed";
        case kit::LevelOutcome::Playing:
            break;
    }
    // Playing leaves the switch and lands here, as would a value outside the enumerators.
    return "playing";
}
}  // namespace

std::unique_ptr<DrivingTelemetry> DrivingTelemetry::open(const std::filesystem::path& file) {
    std::FILE* f = std::fopen(file.c_str(), "w");
    if (!f) {
        engine::Log::warning("Window: the telemetry cannot be written to \"" + file.string() + "\"");
        return nullptr;
    }
    return std::unique_ptr<DrivingTelemetry>(new DrivingTelemetry(f));
}

void DrivingTelemetry::frame(double gameTime, const Canvas& canvas) {
    // The second test lets time run backwards: after a line at 12.30, a call at 12.35 is skipped,
    // but one at 0.00 after a restart is written at once.
    if (gameTime - lastAt_ < 0.1 && gameTime >= lastAt_) return;
    lastAt_ = gameTime;
    char head[64];
    std::snprintf(head, sizeof head, "t=%.2f", gameTime);
    std::string line = head;
    if (kit::AutoplayLevel* level = kit::findAutoplayLevel()) {
        line += std::string(" outcome=") + outcomeName(level->autoplayOutcome());
        if (auto walker = level->autoplayWalker()) putPose(line, "walker", *walker);
        if (auto board = level->autoplayBoardingPoint()) put(line, "board", board->transform().position());
        std::vector<engine::Vec2> route;
        for (const auto& point : level->autoplayRoute())
            if (point) route.push_back({point->transform().position().x, point->transform().position().z});
        auto bus = kit::PlayerVehicle::current();
        if (bus && bus->object().activeInHierarchy()) {
            putPose(line, "bus", bus->object());
            char part[48];
            std::snprintf(part, sizeof part, " kmh=%.1f engine=%d", bus->speed(), bus->engineRunning ? 1 : 0);
            line += part;
            const engine::Vec3 p = bus->object().transform().position();
            // The route is flat, with world z held in y, so y goes back into z for put, which
            // prints x and z.
            if (auto next = nextRoutePoint(route, {p.x, p.z})) put(line, "next", {next->x, 0, next->y});
        }
    }
    std::string shown;
    for (const UiElement& e : layoutWidgets(canvas)) {
        if (!e.object) continue;
        auto button = e.object->get<engine::Button>();
        if (button && button->pressable()) shown += (shown.empty() ? "" : ",") + e.object->name();
    }
    if (!shown.empty()) line += " shown=" + shown;
    line += '\n';
    std::fputs(line.c_str(), file_.get());
    // Flushed line by line, so that a reader of the growing file sees this line now and not when
    // the buffer fills.
    std::fflush(file_.get());
}

}  // namespace app::window
