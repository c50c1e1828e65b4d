/*
 * Lays out a menu, presses its widgets with a pointer, splits rich text into coloured runs and
 * places ads over the window. The Interface fixture loads the menu into the engine; its tests
 * compute fresh rectangles with layoutWidgets and pass them to the UiPointer, then read the effect
 * from the widgets or the active scene. A scene change needs a stepped frame after the click
 * before it can be seen. The rich text and ad tests need no engine: they call their functions
 * directly, the ad test with a fake source.
 */
#include <gtest/gtest.h>

#include "app/window/ad_overlay.h"
#include "app/window/rich_text.h"
#include "app/window/ui_layout.h"
#include "app/window/ui_pointer.h"
#include "engine/scene_switch.h"
#include "support/engine_fixture.h"

namespace {

using app::window::Canvas;
using app::window::ScreenRect;
using app::window::UiElement;
using engine::Color;

// A menu on the reference canvas: a play button with a label, a greyed shop
// button, a panel that can cover the play button, a toggle, a slider and a name field.
const char* kMenu = R"({"objects": [
  {"name": "Flow", "components": [{"type": "SceneSwitch"}]},
  {"name": "Canvas", "rect": {"size": [1920, 1080]}, "children": [
    {"name": "Corner", "rect": {"anchor": [1, 1], "offset": [-20, -20], "size": [100, 50], "pivot": [1, 1]},
     "components": [{"type": "Image"}]},
    {"name": "Play", "rect": {"anchor": [0.5, 0.5], "size": [400, 100]},
     "components": [{"type": "Image"}, {"type": "Button",
                     "onClick": [{"call": "SceneSwitch.load", "target": "Flow", "arg": "Garage"}]}],
     "children": [{"name": "Label", "rect": {"size": [300, 60]}, "components": [{"type": "Text", "text": "PLAY"}]}]},
    {"name": "Shop", "rect": {"anchor": [0.5, 0], "offset": [0, 100], "size": [300, 100], "pivot": [0.5, 0]},
     "components": [{"type": "Button", "interactable": false,
                     "onClick": [{"call": "SceneSwitch.load", "target": "Flow", "arg": "Garage"}]}]},
    {"name": "Sound", "rect": {"anchor": [0, 0.5], "offset": [100, 0], "size": [60, 60], "pivot": [0, 0.5]},
     "components": [{"type": "Toggle"}]},
    {"name": "Volume", "rect": {"anchor": [0, 0.5], "offset": [100, -200], "size": [400, 40], "pivot": [0, 0.5]},
     "components": [{"type": "Slider", "minValue": 0, "maxValue": 10, "wholeNumbers": true}]},
    {"name": "Name", "rect": {"anchor": [0, 0.5], "offset": [100, 200], "size": [400, 80], "pivot": [0, 0.5]},
     "components": [{"type": "InputField", "characterLimit": 8}]},
    {"name": "Cover", "active": false, "rect": {"size": [1920, 1080]}, "components": [{"type": "Image"}]},
    {"name": "Controls", "rect": {"size": [1920, 1080]}, "children": [
      {"name": "Pedal", "rect": {"anchor": [1, 0], "offset": [-20, 20], "size": [100, 100], "pivot": [1, 0]},
       "components": [{"type": "Image"}]}]}
  ]}
]})";

// Holds the menu and one pointer that lasts for the whole test, because a drag or a text edit
// spans several pointer calls.
class Interface : public testing_support::EngineFixture {
  protected:
    Interface() {
        // The Garage scene has to be on the build list for the Play button to have somewhere to
        // go. The scene's name is what the tests compare.
        engine.scenes().setBuildList({{"Menu", ""}, {"Garage", ""}});
        loadLayout(kMenu, "Menu");
    }
    // Works from the scene as it stands at the call, so a list taken before a setActive does not
    // show that change.
    std::vector<UiElement> layout(int w = 1920, int h = 1080) {
        return app::window::layoutWidgets(Canvas::forWindow(w, h));
    }
    // Returns the first element with that name. For a name that is not laid out it records a
    // failure and gives back an empty rectangle, so the caller carries on instead of crashing.
    ScreenRect rectOf(const std::string& name, int w = 1920, int h = 1080) {
        for (const auto& e : layout(w, h))
            if (e.object->name() == name) return e.rect;
        ADD_FAILURE() << name << " is not laid out";
        return {};
    }
    // Press and release use the same list of elements, as they would when both come within one
    // frame.
    void click(float x, float y) {
        auto elements = layout();
        pointer.pointerDown(elements, x, y);
        pointer.pointerUp(elements, x, y);
    }
    app::window::UiPointer pointer;
};

TEST_F(Interface, WidgetsKeepToTheirAnchorsAtAnyWindowSize) {
    // Naming std::pair on the first entry is enough for the compiler to work out the list's type,
    // so the other entries can be plain braces. The sizes include a wider and a narrower shape
    // than the 16:9 reference.
    for (auto [w, h] : {std::pair{1920, 1080}, {1280, 720}, {2560, 1080}, {1024, 768}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        float scale = Canvas::forWindow(w, h).scale;
        ScreenRect corner = rectOf("Corner", w, h);
        EXPECT_NEAR(corner.x + corner.width, w - 20 * scale, 0.01f) << "right edge, 20 canvas pixels in";
        // Anchor [1, 1] is the top right corner and its offset of -20 points down into the canvas,
        // yet the resulting rectangle counts y from the top of the window. At 1280x720 the scale
        // is 2/3, so the gap is about 13.3 pixels.
        EXPECT_NEAR(corner.y, 20 * scale, 0.01f);
        ScreenRect play = rectOf("Play", w, h);
        EXPECT_NEAR(play.centreX(), w / 2.0f, 0.01f);
        EXPECT_NEAR(play.centreY(), h / 2.0f, 0.01f);
        EXPECT_NEAR(play.width, 400 * scale, 0.01f);
        ScreenRect label = rectOf("Label", w, h);
        EXPECT_NEAR(label.centreX(), play.centreX(), 0.01f) << "children anchor in their parent";
        // Pedal hangs from Controls, not from the canvas directly. Its place holds at wide and
        // narrow windows only if Controls stretches with the canvas instead of staying at 1920 by
        // 1080 scaled units.
        ScreenRect pedal = rectOf("Pedal", w, h);
        EXPECT_NEAR(pedal.x + pedal.width, w - 20 * scale, 0.01f)
            << "a full-size panel in the canvas fills it";
        EXPECT_NEAR(pedal.y + pedal.height, h - 20 * scale, 0.01f);
    }
}

TEST_F(Interface, AClickPressesTheButtonUnderItAsATapDoes) {
    ScreenRect label = rectOf("Label");
    click(label.centreX(), label.centreY());  // on the text: the button under it takes the click
    // The click asks for the scene change; the step lets it take effect before the active scene is
    // read.
    stepFrames(1);
    EXPECT_EQ(engine.scenes().active().name(), "Garage");
    EXPECT_TRUE(engine.transcript().contains("window click \"Play\""));
}

TEST_F(Interface, PressesThatMissDoNothing) {
    // Both rectangles are measured while the cover is still hidden, and the same points serve the
    // covered case.
    ScreenRect play = rectOf("Play"), shop = rectOf("Shop");
    struct Case {
        const char* what;
        float downX, downY, upX, upY;
        bool cover;
    };
    // In the last case the point lies inside the full-size Controls object, which has no component
    // of its own, so there is nothing there to press.
    const Case cases[] = {
        {"released off the button", play.centreX(), play.centreY(), 5, 5, false},
        {"a greyed button", shop.centreX(), shop.centreY(), shop.centreX(), shop.centreY(), false},
        {"a panel shown over the button", play.centreX(), play.centreY(), play.centreX(), play.centreY(),
         true},
        {"empty screen", 900, 50, 900, 50, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set for every case, shown or hidden, so that the covered case does not spill over into
        // the one after it. It must come before the layout below, which decides what lies under
        // the pointer.
        find("Cover")->setActive(c.cover);
        auto elements = layout();
        pointer.pointerDown(elements, c.downX, c.downY);
        pointer.pointerUp(elements, c.upX, c.upY);
        // Gives a wrongly requested scene change the frame it needs to show itself; without it the
        // check below would pass too early.
        stepFrames(1);
        EXPECT_EQ(engine.scenes().active().name(), "Menu");
    }
}

TEST_F(Interface, TogglesFlipSlidersFollowTheDragAndFieldsTakeTyping) {
    ScreenRect sound = rectOf("Sound");
    click(sound.centreX(), sound.centreY());
    EXPECT_TRUE(find("Sound")->get<engine::Toggle>()->isOn());

    ScreenRect volume = rectOf("Volume");
    auto elements = layout();
    // The press lands at a tenth of the track, which on a 0 to 10 slider would be 1. The drag ends
    // at 0.74, or 7.4, and whole numbers make that 7.
    pointer.pointerDown(elements, volume.x + volume.width * 0.1f, volume.centreY());
    // The pointer is now 300 pixels below the slider. The slider holds the drag from the press
    // onwards, so just the horizontal position counts.
    pointer.pointerMove(elements, volume.x + volume.width * 0.74f,
                        volume.centreY() + 300);  // drags may wander
    pointer.pointerUp(elements, volume.x + volume.width * 0.74f, volume.centreY() + 300);
    EXPECT_EQ(find("Volume")->get<engine::Slider>()->value(), 7);

    auto field = find("Name")->get<engine::InputField>();
    std::vector<std::string> ended;
    // The list is filled by reference from the field's event and must outlive the clicks below
    // that end the edit.
    field->endEdit.add([&](const std::string& t) { ended.push_back(t); });
    ScreenRect name = rectOf("Name");
    click(name.centreX(), name.centreY());
    ASSERT_TRUE(pointer.typing());
    // "Zoë" is three characters in four bytes. Backspace has to drop both bytes of the last one,
    // leaving "Zo"; the next text would then make "Zoe Driver", ten characters, of which eight
    // fit.
    pointer.typeText("Zoë");
    pointer.backspace();  // one character, all of its bytes
    pointer.typeText("e Driver");
    EXPECT_EQ(field->text(), "Zoe Driv") << "held to the field's 8 characters";
    EXPECT_TRUE(ended.empty());
    click(5, 5);  // a click elsewhere ends the edit
    EXPECT_FALSE(pointer.typing());
    // One entry shows that the event fires once, with the shortened text, and not for each piece
    // typed.
    EXPECT_EQ(ended, std::vector<std::string>{"Zoe Driv"});
}

TEST(RichText, ColourTagsSplitTheTextIntoRuns) {
    const Color white{1, 1, 1, 1}, red{1, 0, 0, 1}, green{0, 1, 0, 1};
    using Runs = std::vector<app::window::TextRun>;
    struct Case {
        const char* text;
        Runs runs;
    };
    // A closing tag returns to the colour outside it, so nested colours come back in order. Bold
    // tags vanish without splitting the run, and hex digits may be in either case, with or without
    // alpha. A colour that is not hex stays as text together with its closing tag, as does a
    // closing tag that nothing opened.
    const Case cases[] = {
        {"plain", {{"plain", white}}},
        {"Earn <color=#FF0000>500</color> coins", {{"Earn ", white}, {"500", red}, {" coins", white}}},
        {"<color=#FF0000>a<color=#00FF00>b</color>c</color>", {{"a", red}, {"b", green}, {"c", red}}},
        {"<b>bold</b> <color=#ff0000ff>x</color>", {{"bold ", white}, {"x", red}}},
        {"<color=#GG0000>kept</color>", {{"<color=#GG0000>kept</color>", white}}},
        {"1 < 2 and </color> stays", {{"1 < 2 and </color> stays", white}}},
        {"<color=#FF0000>left open", {{"left open", red}}},
    };
    for (const Case& c : cases) EXPECT_EQ(app::window::parseRichText(c.text, white), c.runs) << c.text;
}

// Stands in for the ad system: a test sets what is showing through the public fields and counts
// how often the overlay asks for the ad to be closed.
class FakeAds : public app::window::AdOverlaySource {
  public:
    std::optional<app::window::FullScreenAd> ad;
    std::vector<app::window::BannerAd> shownBanners;
    int closes = 0;
    std::optional<app::window::FullScreenAd> fullScreenAd() const override { return ad; }
    std::vector<app::window::BannerAd> banners() const override { return shownBanners; }
    void closePressed() override { ++closes; }
};

TEST(AdOverlay, BannersSitInTheirNinePlacesAndAFullScreenAdTakesEveryClick) {
    using app::window::BannerPosition;
    Canvas c = Canvas::forWindow(1280, 720);
    // Banner sizes are in canvas units. At 1280x720 the scale is 2/3, so 300 by 60 becomes 200 by
    // 40 pixels, the numbers added to the corners below.
    auto place = [&](BannerPosition p) { return app::window::bannerRect({p, 300, 60, ""}, c); };
    EXPECT_EQ(place(BannerPosition::TopLeft).x, 0);
    EXPECT_EQ(place(BannerPosition::TopLeft).y, 0);
    EXPECT_NEAR(place(BannerPosition::BottomCenter).centreX(), 640, 0.01f);
    EXPECT_NEAR(place(BannerPosition::BottomCenter).y + 40, 720, 0.01f);
    EXPECT_NEAR(place(BannerPosition::Centered).centreY(), 360, 0.01f);
    EXPECT_NEAR(place(BannerPosition::CenterRight).x + 200, 1280, 0.01f);

    FakeAds ads;
    app::window::AdOverlay overlay;
    // This banner covers x 540 to 740 and y 680 to 720, so the first click falls inside it and the
    // second goes through to the game.
    ads.shownBanners = {{BannerPosition::BottomCenter, 300, 60, "banner"}};
    EXPECT_TRUE(overlay.click(ads, c, 640, 700)) << "a banner takes its click";
    EXPECT_FALSE(overlay.click(ads, c, 640, 300));

    ads.ad = app::window::FullScreenAd{"Interstitial", "unit", 3, false};
    ScreenRect close = app::window::closeControlRect(c);
    // The click is swallowed even though it closes nothing, so it cannot reach the menu behind the
    // ad.
    EXPECT_TRUE(overlay.click(ads, c, close.centreX(), close.centreY()));
    EXPECT_EQ(ads.closes, 0) << "no close control during the countdown";
    ads.ad->closable = true;
    // This same point was let through when just the banner showed. Under a full-screen ad it is
    // taken, but away from the close control it must not close the ad.
    EXPECT_TRUE(overlay.click(ads, c, 640, 300));
    EXPECT_EQ(ads.closes, 0);
    overlay.click(ads, c, close.centreX(), close.centreY());
    EXPECT_EQ(ads.closes, 1);
}

}  // namespace
