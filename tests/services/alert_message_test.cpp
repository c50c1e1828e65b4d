/*
 * Checks the message box: its size, its buttons, how it closes, its timed hiding, and what it does
 * with an incomplete layout or a second box. Scenes are built from JSON text and stepped one frame
 * before use. The tests then call a show method through the shared instance and read or tap the
 * widgets by name. Loading another layout replaces the box, so alert() fetches the instance anew
 * on each call.
 */
#include <gtest/gtest.h>

#include "services/alert_message.h"
#include "services/text_layout.h"
#include "support/device_services_fixture.h"

namespace {

// Builds the scene with only the canvas width and the padding left open. The component refers to
// its widgets by object name, so a name changed in one place must change in the other. The
// laid-out box width of 600 matches none of the widths expected below, so a box that was never
// resized would be noticed.
std::string layout(int canvasWidth, int padding = 20) {
    return R"({"objects": [
    {"name": "AlertMessage", "components": [{"type": "AlertMessage", "alertPanel": "alertPanel",
      "titleBoxRect": "titleBoxRect", "titleText": "titleText", "dialogueBoxRect": "dialogueBoxRect",
      "messageText": "messageText", "paddingPercentageHorizontal": )" +
           std::to_string(padding) + R"(, "yesButton": "yesButton", "noButton": "noButton",
      "okayButton": "okayButton", "canvasRect": "canvasRect"}],
     "children": [{"name": "canvasRect", "rect": {"size": [)" +
           std::to_string(canvasWidth) + R"(, 1920]}, "children": [
       {"name": "alertPanel", "active": false, "rect": {"size": [1080, 1920]}, "children": [
         {"name": "dialogueBoxRect", "rect": {"size": [600, 200]}, "children": [
           {"name": "titleBoxRect", "rect": {"size": [500, 90]}, "children": [
             {"name": "titleText", "rect": {"size": [500, 90]}, "components": [{"type": "Text"}]}]},
           {"name": "messageText", "rect": {"size": [600, 200]}, "components": [{"type": "Text", "fontSize": 36}]},
           {"name": "yesButton", "rect": {"size": [300, 100]}, "components": [{"type": "Button"}]},
           {"name": "noButton", "rect": {"size": [300, 100]}, "components": [{"type": "Button"}]},
           {"name": "okayButton", "rect": {"size": [300, 100]}, "components": [{"type": "Button"}]}]}]}]}]}]})";
}

class AlertMessageTest : public testing_support::DeviceServicesFixture {
  protected:
    AlertMessageTest() {
        loadLayout(layout(1080));
        stepFrames(1);
    }
    AlertMessage& alert() { return *AlertMessage::Instance; }
    bool shown(std::string_view name) { return find(name)->activeInHierarchy(); }
    engine::Vec2 boxSize() { return find("dialogueBoxRect")->rect->size; }
};

TEST_F(AlertMessageTest, TheBoxIsTheCanvasWidthLessThePaddingAndAsTallAsItsMessage) {
    struct Case {
        int canvas;
        int padding;
        float width;
    };
    // The padding is a percentage of the canvas width taken off the whole: 1080 at 20 % leaves
    // 1080 × 0.8 = 864, and 1000 at 50 % leaves 500.
    for (const Case& c :
         {Case{1080, 20, 864}, Case{1920, 20, 1536}, Case{1080, 0, 1080}, Case{1000, 50, 500}}) {
        SCOPED_TRACE(std::to_string(c.canvas) + " at " + std::to_string(c.padding) + "%");
        loadLayout(layout(c.canvas, c.padding));
        stepFrames(1);
        alert().ShowAlert("Title", "A short note.");
        EXPECT_FLOAT_EQ(boxSize().x, c.width);
        EXPECT_FLOAT_EQ(find("messageText")->rect->size.x, c.width) << "the message wraps at the box's width";
    }
    alert().ShowAlert("", "One line.");
    const float oneLine = boxSize().y;
    // The last case's layout is still loaded, so the message wraps at 500; 36 is the font size
    // given to messageText.
    EXPECT_FLOAT_EQ(oneLine, services::preferredTextHeight("One line.", 36, 500));
    // Makes two words, of 100 and 99 letters, with a single space between them as a place to wrap.
    alert().ShowAlert("", std::string(200, 'x').replace(100, 1, " "));
    EXPECT_GT(boxSize().y, oneLine) << "a long message wraps onto more lines";
    EXPECT_EQ(errorCount(), 0);
}

TEST_F(AlertMessageTest, EachVariantShowsItsButtonsAndOnlyThePlainOnesCloseOnATap) {
    // What one show method should put on screen. closesOnTap is true just for the variants without
    // buttons, as the others wait for an answer.
    struct Case {
        const char* variant;
        bool yesNo;
        bool ok;
        bool closesOnTap;
    };
    const Case cases[] = {
        {"ShowAlert", false, false, true},
        {"ShowAlert_Ok", false, true, false},
        {"ShowAlert_YesNo", true, false, false},
        {"ShowAlert_AutoHide", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        const std::string variant = c.variant;
        if (variant == "ShowAlert") alert().ShowAlert("Notice", "Saved.");
        if (variant == "ShowAlert_Ok") alert().ShowAlert_Ok("Notice", "Saved.");
        if (variant == "ShowAlert_YesNo") alert().ShowAlert_YesNo("Notice", "Save?", {}, {});
        if (variant == "ShowAlert_AutoHide") alert().ShowAlert_AutoHide("Notice", "Saved.", 5);
        stepFrames(1);
        EXPECT_TRUE(shown("alertPanel"));
        EXPECT_EQ(find("titleText")->get<engine::Text>()->text, "Notice");
        EXPECT_EQ(find("messageText")->get<engine::Text>()->text, c.yesNo ? "Save?" : "Saved.");
        EXPECT_TRUE(shown("titleBoxRect"));
        EXPECT_EQ(shown("yesButton"), c.yesNo);
        EXPECT_EQ(shown("noButton"), c.yesNo);
        EXPECT_EQ(shown("okayButton"), c.ok);
        // The result is not asserted, because two of the variants are meant to stay open after
        // this tap.
        press("alertPanel");
        EXPECT_EQ(shown("alertPanel"), !c.closesOnTap);
        // Closes the variants that ignored the tap, so that the next round starts from a hidden
        // panel.
        alert().HideAlert();
    }
    alert().ShowAlert("", "No title.");
    EXPECT_FALSE(shown("titleBoxRect"));
}

TEST_F(AlertMessageTest, YesAndNoRunTheirActionThenClose) {
    std::vector<std::string> ran;
    for (const char* button : {"yesButton", "noButton"}) {
        alert().ShowAlert_YesNo(
            "Quit?", "Leave the level?", [&] { ran.push_back("yes"); }, [&] { ran.push_back("no"); });
        stepFrames(1);
        ASSERT_TRUE(press(button));
        EXPECT_FALSE(shown("alertPanel"));
        EXPECT_FALSE(alert().showAlertCalled);
    }
    // One entry per tap, in tapping order, shows that each button ran its own action once and not
    // the other's.
    EXPECT_EQ(ran, (std::vector<std::string>{"yes", "no"}));
    alert().ShowAlert_Ok("Done", "Saved.");
    stepFrames(1);
    ASSERT_TRUE(press("okayButton"));
    EXPECT_FALSE(shown("alertPanel"));
}

TEST_F(AlertMessageTest, AnAutoHideMessageCountsGameTimeAndGivesWayToOneThatWaits) {
    alert().ShowAlert_AutoHide("", "Saved.", 2);
    // The two steps read the panel at 1.9 s and 2.1 s, on either side of its two seconds.
    stepSeconds(1.9);
    EXPECT_TRUE(shown("alertPanel"));
    stepSeconds(0.2);
    EXPECT_FALSE(shown("alertPanel"));

    // With the time scale at 0 the stepped seconds add no game time, so the countdown stands
    // still. The scale is set back to 1 below, or the later countdowns would never end.
    engine.clock().setTimeScale(0);
    alert().ShowAlert_AutoHide("", "Paused.", 2);
    stepSeconds(10);
    EXPECT_TRUE(shown("alertPanel")) << "a paused game does not count down";
    ASSERT_TRUE(press("alertPanel"));
    EXPECT_FALSE(shown("alertPanel")) << "a tap closes it early";
    engine.clock().setTimeScale(1);

    alert().ShowAlert_AutoHide("", "Saved.", 2);
    stepSeconds(1);
    // The OK message comes one second into the two-second countdown, and the three seconds that
    // follow carry the test well past the old deadline.
    alert().ShowAlert_Ok("Careful", "Read this.");
    stepSeconds(3);
    EXPECT_TRUE(shown("alertPanel")) << "the auto-hide ends without closing the OK message";
    EXPECT_EQ(find("messageText")->get<engine::Text>()->text, "Read this.");

    alert().HideAlert();
    alert().ShowAlert_AutoHide("", "First.", 2);
    stepSeconds(1.5);
    // The first countdown would end at 2 s and the second at 1.5 + 2 = 3.5 s. The panel is read at
    // 2.5 s, when only the old one has run out, and at 3.6 s, when both have.
    alert().ShowAlert_AutoHide("", "Second.", 2);
    stepSeconds(1);
    EXPECT_TRUE(shown("alertPanel")) << "a new auto-hide message starts its own time";
    stepSeconds(1.1);
    EXPECT_FALSE(shown("alertPanel"));
}

TEST_F(AlertMessageTest, MissingLayoutPiecesAreNamedAndTheMessageStillShows) {
    // Leaves out the canvas, the texts and the buttons, and gives the panel and the box no
    // rectangle.
    loadLayout(R"({"objects": [{"name": "AlertMessage", "components": [{"type": "AlertMessage",
                  "alertPanel": "alertPanel", "dialogueBoxRect": "dialogueBoxRect"}]},
                 {"name": "alertPanel", "active": false, "children": [{"name": "dialogueBoxRect"}]}]})");
    stepFrames(1);
    alert().ShowAlert("Title", "No widgets for the words.");
    EXPECT_TRUE(shown("alertPanel"));
    // The layout sets no padding, so the 20 % is the component's own default: 1920 × 0.8 = 1536.
    EXPECT_FLOAT_EQ(boxSize().x, 1536) << "the 1920-wide reference canvas less 20 %";
    EXPECT_TRUE(
        log.contains("AlertMessage.canvasRect has no screen rectangle; the box is sized to the 1920-wide "
                     "reference canvas"));
}

TEST_F(AlertMessageTest, ASecondMessageBoxGivesWayToTheFirst) {
    loadLayout(R"({"objects": [{"name": "First", "components": [{"type": "AlertMessage"}]},
                              {"name": "Second", "components": [{"type": "AlertMessage"}]}]})");
    stepFrames(1);
    EXPECT_TRUE(find("First"));
    EXPECT_FALSE(find("Second"));
    // The instance must sit on the first object, and the newcomer's whole object is removed, not
    // just its component.
    EXPECT_EQ(&AlertMessage::Instance->object(), find("First").get());
}

}  // namespace
