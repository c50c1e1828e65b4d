#include "app/window/driving_hud.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/scene_manager.h"
#include "engine/widgets.h"
#include "kit/autoplay_level.h"
#include "kit/driving_controls.h"
#include "kit/vehicle_controller.h"

namespace app::window {

const char* gearName(int gear) {
    static const char* const kForward[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};
    if (gear < 0) return "R";
    if (gear == 0) return "N";
    return kForward[std::min(gear, 9) - 1];
}

std::optional<engine::Vec2> nextRoutePoint(const std::vector<engine::Vec2>& route, engine::Vec2 bus) {
    if (route.empty()) return std::nullopt;
    if (route.size() == 1) return route[0];
    size_t bestLeg = 0;
    float best = std::numeric_limits<float>::max();
    for (size_t i = 0; i + 1 < route.size(); ++i) {
        engine::Vec2 a = route[i], b = route[i + 1];
        float dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
        float t = len2 > 1e-6f ? std::clamp(((bus.x - a.x) * dx + (bus.y - a.y) * dy) / len2, 0.0f, 1.0f) : 0;
        float px = a.x + dx * t - bus.x, py = a.y + dy * t - bus.y;
        float d = px * px + py * py;
        if (d < best) {
            best = d;
            bestLeg = i;
        }
    }
    return route[bestLeg + 1];
}

std::string positionText(const kit::RaceStanding& race) {
    return std::to_string(race.position) + "/" + std::to_string(race.buses);
}

std::string gapText(const kit::RaceStanding& race) {
    if (race.buses <= 1) return "";
    const int metres = static_cast<int>(std::lround(race.gapMetres));
    if (metres == 0) return "level";
    // Built up in place: GCC 12 at -O3 reads "char* + string" as an overlapping copy (-Wrestrict).
    std::string text(race.position > 1 ? "+" : "-");
    text += std::to_string(metres);
    text += " m";
    return text;
}

std::string timeLeftText(float seconds) {
    const int whole = static_cast<int>(std::ceil(std::max(0.0f, seconds)));
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d", whole / 60, whole % 60);
    return text;
}

namespace {
// A time trial's clock large at the top middle (for a trial whose level shows no
// clock of its own); a race's place and gap in the same free strip between the
// weather and sound buttons.
void drawRace(ImDrawList& list, ImFont* f, const kit::RaceStanding& race, const Canvas& canvas) {
    const float k = canvas.scale;
    const ImU32 backdrop = IM_COL32(12, 16, 24, 170);
    if (race.timeLeft) {
        std::string clock = timeLeftText(*race.timeLeft);
        const float size = 110 * k;
        ImVec2 extent = f->CalcTextSizeA(size, 1e9f, 0, clock.c_str());
        ImVec2 at{(canvas.width - extent.x) / 2, 200 * k};
        list.AddRectFilled({at.x - 24 * k, at.y - 6 * k}, {at.x + extent.x + 24 * k, at.y + extent.y + 6 * k},
                           backdrop, 16 * k);
        const bool nearlyOut = *race.timeLeft <= 5;
        list.AddText(f, size, at, nearlyOut ? IM_COL32(255, 110, 90, 255) : IM_COL32(255, 255, 255, 255),
                     clock.c_str());
        return;
    }
    std::string place = positionText(race), gap = gapText(race);
    const float big = 80 * k, small = 34 * k;
    ImVec2 placeSize = f->CalcTextSizeA(big, 1e9f, 0, place.c_str());
    ImVec2 gapSize = f->CalcTextSizeA(small, 1e9f, 0, gap.c_str());
    const float width = placeSize.x + gapSize.x + 60 * k;
    ImVec2 boxMin{(canvas.width - width) / 2, 24 * k},
        boxMax{boxMin.x + width, 24 * k + placeSize.y + 30 * k};
    list.AddRectFilled(boxMin, boxMax, backdrop, 14 * k);
    list.AddText(f, 22 * k, {boxMin.x + 20 * k, boxMin.y + 4 * k}, IM_COL32(180, 190, 205, 255), "position");
    list.AddText(f, big, {boxMin.x + 20 * k, boxMin.y + 22 * k},
                 race.position == 1 ? IM_COL32(255, 220, 90, 255) : IM_COL32(255, 255, 255, 255),
                 place.c_str());
    if (!gap.empty())
        list.AddText(
            f, small, {boxMin.x + 40 * k + placeSize.x, boxMin.y + 22 * k + placeSize.y - gapSize.y - 8 * k},
            race.position > 1 ? IM_COL32(255, 150, 110, 255) : IM_COL32(130, 230, 140, 255), gap.c_str());
}
}  // namespace

engine::Vec2 mapSpot(const std::vector<ScreenRect>& covered, const Canvas& canvas, float side) {
    const float k = canvas.scale, margin = 20 * k;
    // Only the top corners and the sides: the middle of the screen is the road
    // ahead and the bus, and the bottom corners hold the pedals.
    const float right = canvas.width - side - margin;
    const engine::Vec2 spots[] = {
        {right, canvas.height * 0.18f},   // top right, under the sound buttons
        {right, margin},                  // top right, in the corner itself
        {margin, canvas.height * 0.14f},  // top left, under the pause button
        {margin, canvas.height * 0.40f},  // the left side, under a short column of buttons
        {margin, canvas.height * 0.47f},  // the left side, under a long one
        {right, canvas.height * 0.45f},   // the right side, lower down
    };
    const float windowArea = canvas.width * canvas.height;
    engine::Vec2 best = spots[0];
    float bestCover = std::numeric_limits<float>::max();
    for (const engine::Vec2& spot : spots) {
        float cover = 0;
        for (const ScreenRect& r : covered) {
            if (r.width * r.height > windowArea / 3) continue;
            float w = std::min(spot.x + side, r.x + r.width) - std::max(spot.x, r.x);
            float h = std::min(spot.y + side, r.y + r.height) - std::max(spot.y, r.y);
            if (w > 0 && h > 0) cover += w * h;
        }
        // A later spot must be clearly better than an earlier one to be taken.
        if (cover < bestCover * 0.8f || (bestCover == std::numeric_limits<float>::max())) {
            bestCover = cover;
            best = spot;
        }
    }
    return best;
}

ScreenRect dialSpot(const std::vector<ScreenRect>& covered, const Canvas& canvas) {
    const float k = canvas.scale, gap = 16 * k;
    const float width = 300 * k, height = 110 * k, usualLeft = 490 * k, middle = usualLeft + width / 2;
    const float bottom = canvas.height - 20 * k, top = bottom - height;
    // The room along the bottom edge between the controls left of the dial's middle and those right of it.
    float low = 20 * k, high = canvas.width - 20 * k;
    const float windowArea = canvas.width * canvas.height;
    for (const ScreenRect& r : covered) {
        if (r.width * r.height > windowArea / 3 || r.y >= bottom || r.y + r.height <= top) continue;
        if (r.centreX() < middle)
            low = std::max(low, r.x + r.width + gap);
        else
            high = std::min(high, r.x - gap);
    }
    const float scale = std::clamp((high - low) / width, 0.5f, 1.0f);
    const float w = width * scale, h = height * scale;
    const float x = std::max(low, std::min(usualLeft, high - w));
    return {x, bottom - h, w, h};
}

void DrivingHud::placeMap(HudState& state, const std::vector<UiElement>& widgets, const Canvas& canvas,
                          double gameTime) {
    if (!state.driving) return;
    if (!dial_ || gameTime - mapPlacedAt_ >= 0.5 || gameTime < mapPlacedAt_) {
        mapPlacedAt_ = gameTime;
        std::vector<ScreenRect> covered;
        for (const UiElement& e : widgets)
            if (e.object && (e.object->get<engine::Button>() || e.object->get<engine::Text>()))
                covered.push_back(e.rect);
        mapCorner_ = mapSpot(covered, canvas, 260 * canvas.scale);
        dial_ = dialSpot(covered, canvas);
    }
    if (!state.route.empty()) state.mapCorner = mapCorner_;
    state.dial = dial_;
}

HudState DrivingHud::read(double gameTime) {
    HudState s;
    if (gameTime - routeReadAt_ >= 0.25 || gameTime < routeReadAt_) {
        routeReadAt_ = gameTime;
        route_.clear();
        kit::AutoplayLevel* level = kit::findAutoplayLevel();
        levelOn_ = level != nullptr;
        controls_ = engine::SceneManager::findObjectsOfType<kit::DrivingControls>(true);
        if (level)
            for (const auto& point : level->autoplayRoute())
                if (point) {
                    engine::Vec3 p = point->transform().position();
                    route_.push_back({p.x, p.z});
                }
    }
    auto bus = kit::PlayerVehicle::current();
    if (!levelOn_ || !bus || !bus->object().activeInHierarchy()) return s;
    // An intro's shots, a walk on foot: nobody is at the wheel, and the screen is the level's own.
    const bool atWheel = std::any_of(controls_.begin(), controls_.end(),
                                     [](const auto& c) { return c && c->isActiveAndEnabled(); });
    if (!atWheel) return s;
    s.driving = true;
    s.kmh = bus->speed();
    s.gear = bus->currentGear();
    s.engineOn = bus->engineRunning;
    engine::Vec3 p = bus->object().transform().position(), f = bus->object().transform().forward();
    s.bus = {p.x, p.z};
    float flat = std::sqrt(f.x * f.x + f.z * f.z);
    if (flat > 1e-3f) s.busForward = {f.x / flat, f.z / flat};
    s.route = route_;
    s.next = nextRoutePoint(route_, s.bus);
    if (kit::AutoplayLevel* level = kit::findAutoplayLevel()) s.race = level->raceStanding();
    return s;
}

void DrivingHud::draw(ImDrawList& list, ImFont* font, const HudState& s, const Canvas& canvas) const {
    if (!s.driving) return;
    ImFont* f = font ? font : ImGui::GetFont();
    const float k = canvas.scale;

    // Speed and gear at the bottom, between the steering pedals on the left and the middle's engine button.
    char speed[16];
    std::snprintf(speed, sizeof speed, "%d", static_cast<int>(std::lround(s.kmh)));
    const ScreenRect place = s.dial ? *s.dial : dialSpot({}, canvas);
    const float d = place.width / 300;  // the dial's own scale: smaller where the bottom row is crowded
    ImVec2 dialMin{place.x, place.y}, dialMax{place.x + place.width, place.y + place.height};
    list.AddRectFilled(dialMin, dialMax, IM_COL32(12, 16, 24, 190), 16 * d);
    list.AddText(f, 72 * d, {dialMin.x + 20 * d, dialMin.y + 16 * d}, IM_COL32(255, 255, 255, 255), speed);
    list.AddText(f, 26 * d, {dialMin.x + 20 * d, dialMin.y + 84 * d}, IM_COL32(180, 190, 205, 255), "km/h");
    list.AddText(f, 26 * d, {dialMax.x - 110 * d, dialMin.y + 12 * d}, IM_COL32(180, 190, 205, 255), "gear");
    list.AddText(f, 64 * d, {dialMax.x - 90 * d, dialMin.y + 38 * d},
                 s.gear < 0 ? IM_COL32(255, 120, 90, 255) : IM_COL32(255, 220, 90, 255), gearName(s.gear));
    if (!s.engineOn)
        list.AddText(f, 22 * d, {dialMin.x + 110 * d, dialMin.y + 88 * d}, IM_COL32(255, 120, 90, 255),
                     "engine off");

    if (s.race) drawRace(list, f, *s.race, canvas);

    // The small map, at the spot placeMap found (top right by default).
    if (s.route.empty()) return;
    const float side = 260 * k, margin = 20 * k;
    ImVec2 mapMin = s.mapCorner ? ImVec2{s.mapCorner->x, s.mapCorner->y}
                                : ImVec2{canvas.width - side - margin, canvas.height * 0.18f};
    ImVec2 mapMax{mapMin.x + side, mapMin.y + side};
    list.AddRectFilled(mapMin, mapMax, IM_COL32(12, 16, 24, 170), 12 * k);
    float minX = s.bus.x, maxX = s.bus.x, minY = s.bus.y, maxY = s.bus.y;
    for (const engine::Vec2& p : s.route) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    const float inner = side - 30 * k;
    const float span = std::max({maxX - minX, maxY - minY, 20.0f});
    const float scale = inner / span;
    const float cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;
    // North (+z) is up the screen, east (+x) to the right.
    auto toMap = [&](engine::Vec2 p) {
        return ImVec2{(mapMin.x + mapMax.x) / 2 + (p.x - cx) * scale,
                      (mapMin.y + mapMax.y) / 2 - (p.y - cy) * scale};
    };
    for (size_t i = 0; i + 1 < s.route.size(); ++i)
        list.AddLine(toMap(s.route[i]), toMap(s.route[i + 1]), IM_COL32(200, 205, 215, 230), 5 * k);
    if (s.next) list.AddCircleFilled(toMap(*s.next), 9 * k, IM_COL32(80, 220, 110, 255));
    ImVec2 at = toMap(s.bus);
    ImVec2 ahead{s.busForward.x, -s.busForward.y}, across{-ahead.y, ahead.x};
    const float len = 14 * k, half = 8 * k;
    list.AddTriangleFilled(
        {at.x + ahead.x * len, at.y + ahead.y * len},
        {at.x - ahead.x * len * 0.6f + across.x * half, at.y - ahead.y * len * 0.6f + across.y * half},
        {at.x - ahead.x * len * 0.6f - across.x * half, at.y - ahead.y * len * 0.6f - across.y * half},
        IM_COL32(255, 200, 40, 255));
}

}  // namespace app::window
