// The driving screens as the window lays them out: the top banners stay up
// while the player drives, so no control of a driving screen (or of its
// intro) may sit under their strips.

#include <gtest/gtest.h>

#include <string>

#include "app/window/driving_hud.h"
#include "app/window/ui_layout.h"
#include "menus/menus_fixture.h"
#include "shell/scene_names.h"

namespace {

using app::window::Canvas;
using app::window::ScreenRect;
using testing_support::MenusFixture;

class DrivingLayoutTest : public MenusFixture {};

bool overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool under(const ScreenRect& r, float left, float right) {
    constexpr float kStripHeight = 90;  // 728 x 90 in each top corner of the reference canvas
    return r.x < right && left < r.x + r.width && r.y < kStripHeight;
}

TEST_F(DrivingLayoutTest, NoControlOfADrivingScreenSitsUnderTheTopBanners) {
    for (std::string_view scene :
         {scenes::kGameplayOffroad, scenes::kGameplayDay, scenes::kGameplayParking, scenes::kGameplayRace,
          scenes::kGameplayClassic, scenes::kGameplayOffroadMode}) {
        SCOPED_TRACE(std::string(scene));
        open(scene);
        // Every control the screen may show, shown at once.
        int shownControls = 0;
        bool pauseLaidOut = false;
        for (const char* holder : {"ui", "moviePanel", "rcccanvas"}) {
            auto h = find(holder);
            if (!h) continue;
            h->show();
            for (const auto& child : h->children()) child->show();
        }
        for (const auto& e : app::window::layoutWidgets(Canvas::forWindow(1920, 1080))) {
            if (!e.object->get<engine::Button>() || e.rect.width >= 1900) continue;
            ++shownControls;
            pauseLaidOut |= e.object->name() == "pausebtn";
            EXPECT_FALSE(under(e.rect, 0, 728) || under(e.rect, 1192, 1920))
                << e.object->name() << " at " << e.rect.x << ", " << e.rect.y;
        }
        EXPECT_GT(shownControls, 4);
        EXPECT_TRUE(pauseLaidOut) << "the top row is among the controls looked at";
    }
}

// The driving screen as it first shows (its controls and pedals, each shown or not as laid out) at 16:9
// and 4:3: rows of buttons anchored at a share of the window's width would run into each other where
// the window is narrower, and the speed dial, which the HUD draws, must keep clear of the bottom row.
TEST_F(DrivingLayoutTest, NoTwoControlsOverlapAndTheSpeedDialKeepsClearAtAnyWindowShape) {
    for (std::string_view scene :
         {scenes::kGameplayOffroad, scenes::kGameplayDay, scenes::kGameplayParking, scenes::kGameplayRace,
          scenes::kGameplayClassic, scenes::kGameplayOffroadMode}) {
        open(scene);
        for (const char* holder : {"ui", "rcccanvas"})
            if (auto h = find(holder)) h->show();
        for (const char* intro :
             {"moviePanel", "panelanim"})  // the intro's letterbox goes as the drive begins
            if (auto h = find(intro)) h->hide();
        for (auto [w, h] : {std::pair{1920, 1080}, {1280, 720}, {1024, 768}, {800, 600}}) {
            SCOPED_TRACE(std::string(scene) + " at " + std::to_string(w) + "x" + std::to_string(h));
            const Canvas canvas = Canvas::forWindow(w, h);
            std::vector<app::window::UiElement> controls;
            std::vector<ScreenRect> covered;
            for (const auto& e : app::window::layoutWidgets(canvas)) {
                if (e.rect.width >= w * 0.9f) continue;
                if (e.object->get<engine::Button>() || e.object->get<engine::Text>())
                    covered.push_back(e.rect);
                if (e.object->get<engine::Button>()) controls.push_back(e);
            }
            ASSERT_GT(controls.size(), 4u);
            for (size_t i = 0; i < controls.size(); ++i)
                for (size_t j = i + 1; j < controls.size(); ++j) {
                    const ScreenRect &a = controls[i].rect, &b = controls[j].rect;
                    // Two in the very same place stand in for each other (on and off), one shown at a time.
                    bool sameSpot = a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
                    EXPECT_FALSE(!sameSpot && overlap(a, b))
                        << controls[i].object->name() << " and " << controls[j].object->name();
                }
            const ScreenRect dial = app::window::dialSpot(covered, canvas);
            EXPECT_GE(dial.width, 150 * canvas.scale) << "no smaller than half its size";
            for (const auto& c : controls)
                EXPECT_FALSE(overlap(dial, c.rect)) << "the speed dial covers " << c.object->name();
            if (w == 1920 && std::string_view(scene) == scenes::kGameplayOffroad) {
                EXPECT_EQ(dial.x, 490) << "where the bottom row leaves it room, the dial keeps its place";
            }
        }
    }
}

// The speed dial and the map are the driver's: while an intro's shots run nobody is at the wheel, the
// letterbox fills the bottom edge, and neither is drawn until the drive begins.
TEST_F(DrivingLayoutTest, TheDrivingReadoutWaitsForTheIntroToHandTheWheelOver) {
    LevelSelectionoffroad::LevelNo = 1;  // a seated hand-over after its 30 s intro
    open(scenes::kGameplayOffroad);
    app::window::DrivingHud hud;
    stepSeconds(2);
    EXPECT_TRUE(shown("moviePanel"));
    EXPECT_FALSE(hud.read(engine.clock().time()).driving) << "in the intro";
    stepSeconds(30);
    ASSERT_FALSE(shown("moviePanel"));
    EXPECT_TRUE(hud.read(engine.clock().time()).driving) << "at the wheel";
}

}  // namespace
