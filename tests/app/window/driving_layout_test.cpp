// The driving screens as the window lays them out: the top banners stay up
// while the player drives, so no control of a driving screen (or of its
// intro) may sit under their strips.

#include <gtest/gtest.h>

#include <string>

#include "app/window/ui_layout.h"
#include "menus/menus_fixture.h"
#include "shell/scene_names.h"

namespace {

using app::window::Canvas;
using app::window::ScreenRect;
using testing_support::MenusFixture;

class DrivingLayoutTest : public MenusFixture {};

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

}  // namespace
