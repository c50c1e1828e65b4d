/*
 * Runs a showcase of sliding display objects in a small scene built as JSON text, and checks where
 * the objects stand, which are shown, and when the buttons and the camera drag unlock. Each test
 * opens the scene through openShowcase, which also fills the references that later checks read.
 * Simulated time then carries the slides, so a test steps past the slide time before it expects an
 * object at rest.
 */
#include "menus/player_switch_controller_new.h"

#include <string>

#include "engine/animator.h"
#include "engine/scene_manager.h"
#include "menus/menus_fixture.h"

using namespace engine;
using testing_support::MenusFixture;

namespace {

// Three display objects, the wings 10 units either side of the centre: a
// slide takes 2 s at the default speed of 5 units a second.
std::string showcaseLayout(int objects) {
    // The comma goes before every element but the first, so two objects give "players0","players1"
    // and none gives an empty string.
    std::string players, names;
    for (int i = 0; i < objects; ++i) {
        players += std::string(i ? "," : "") + R"({"name": "players)" + std::to_string(i) +
                   R"(", "components": [{"type": "Animator"}]})";
        names += std::string(i ? "," : "") + "\"players" + std::to_string(i) + "\"";
    }
    // p1 is the right wing, p2 the centre and p3 the left wing. The comma after the display
    // objects is added only when there are some, or the empty case would not be valid JSON.
    return R"({"objects": [
      {"name": "cameraDrag", "position": [0, 3, -10], "components": [{"type": "Camera"}, {"type": "CameraDragController1"}]},
      {"name": "p1", "position": [10, 0, 0]}, {"name": "p2", "position": [0, 0, 0]}, {"name": "p3", "position": [-10, 0, 0]},
      {"name": "cameratarget", "position": [0, 1, 0]},
      {"name": "doorsound", "components": [{"type": "AudioSource", "clip": "door hiss"}]},
      {"name": "Leftbtn", "components": [{"type": "Button", "onClick": [{"call": "PlayerSwitchControllerNew.OnLeftButton", "target": "Showcase"}]}]},
      {"name": "Rightbtn", "components": [{"type": "Button", "onClick": [{"call": "PlayerSwitchControllerNew.OnRightButton", "target": "Showcase"}]}]},)" +
           players + (objects ? "," : "") + R"(
      {"name": "Showcase", "components": [{"type": "PlayerSwitchControllerNew", "players": [)" +
           names +
           R"(], "Leftbtn": "Leftbtn", "Rightbtn": "Rightbtn", "p1": "p1", "p2": "p2", "p3": "p3",
        "cameratarget": "cameratarget", "cameraDrag": "cameraDrag", "doorsound": "doorsound"}]}
    ]})";
}

class ShowcaseTest : public MenusFixture {
  protected:
    void openShowcase(int objects) {
        loadLayout(showcaseLayout(objects));
        stepFrames(1);
        showcase = SceneManager::findObjectOfType<PlayerSwitchControllerNew>();
        drag = find("cameraDrag")->get<CameraDragController1>();
        // A failed assertion here leaves only this helper, not the test that called it.
        ASSERT_TRUE(showcase);
    }
    float x(int i) { return find("players" + std::to_string(i))->transform().position().x; }
    bool buttonsOn() { return interactable("Leftbtn") && interactable("Rightbtn"); }
    bool visible(int i) { return find("players" + std::to_string(i))->activeSelf(); }
    Ref<PlayerSwitchControllerNew> showcase;
    Ref<CameraDragController1> drag;
};

TEST_F(ShowcaseTest, TheFirstObjectSlidesInFromTheRightWingAndUnlocksTheShow) {
    openShowcase(3);
    EXPECT_TRUE(visible(0));
    EXPECT_FALSE(visible(1));
    EXPECT_FALSE(visible(2));
    EXPECT_FALSE(buttonsOn());
    // A frame has already run; 9.5 leaves room for a tenth of a second of travel at 5 units a
    // second.
    EXPECT_GT(x(0), 9.5f);
    stepSeconds(1);
    EXPECT_NEAR(x(0), 5, 0.2f);
    EXPECT_FALSE(buttonsOn());
    EXPECT_FALSE(drag->canDrag);
    // Together with the second above this passes the 10 / 5 = 2 s slide, so the object must stand
    // on the centre itself, not near it.
    stepSeconds(1.1);
    EXPECT_FLOAT_EQ(x(0), 0);
    EXPECT_TRUE(buttonsOn());
    EXPECT_TRUE(drag->canDrag);
    EXPECT_EQ(drag->rotateAroundTarget, find("cameratarget"));
    EXPECT_TRUE(playing("doorsound"));
    EXPECT_TRUE(find("players0")->get<Animator>()->enabled());
}

TEST_F(ShowcaseTest, RightAndLeftWrapRoundTheList) {
    openShowcase(3);
    stepSeconds(3.1);
    ASSERT_TRUE(press("Leftbtn"));
    EXPECT_EQ(showcase->currentIndex, 2) << "left of the first is the last";
    EXPECT_FALSE(buttonsOn());
    EXPECT_FALSE(drag->canDrag);
    EXPECT_FALSE(find("players0")->get<Animator>()->enabled());
    EXPECT_TRUE(visible(2));
    // The left button mirrors the right one: the newcomer starts at -10 and the old object leaves
    // towards 10.
    EXPECT_LT(x(2), -9.5f) << "comes in from the left wing";
    stepSeconds(2.1);
    EXPECT_FALSE(visible(0)) << "put away on reaching the right wing";
    EXPECT_FLOAT_EQ(x(2), 0);
    EXPECT_TRUE(buttonsOn());
    ASSERT_TRUE(press("Rightbtn"));
    EXPECT_EQ(showcase->currentIndex, 0) << "right of the last is the first";
    EXPECT_GT(x(0), 9.5f);
}

TEST_F(ShowcaseTest, AnObjectCalledBackMidwayFollowsOnlyItsNewSlide) {
    openShowcase(2);
    stepSeconds(3.1);
    ASSERT_TRUE(press("Rightbtn"));  // 0 out to the left wing, 1 in
    stepSeconds(2.1);
    // Object 0 left by one wing and returns from the other, so anything left of its first slide
    // would pull it off the centre or hide it.
    ASSERT_TRUE(press("Rightbtn"));  // 1 out, 0 back in from the right
    stepSeconds(2.1);
    EXPECT_TRUE(visible(0));
    EXPECT_FLOAT_EQ(x(0), 0);
    EXPECT_FALSE(visible(1));
}

TEST_F(ShowcaseTest, WithNothingToShowTheButtonsAreNeverOffered) {
    openShowcase(0);
    stepSeconds(4);
    EXPECT_FALSE(buttonsOn());
    // Called directly, since the buttons are not interactable; an empty list has no index to wrap
    // to, and the calls must still log no error.
    showcase->OnRightButton();
    showcase->OnLeftButton();
    EXPECT_EQ(errorCount(), 0) << errors();
}

TEST_F(ShowcaseTest, ASingleObjectStaysOnShow) {
    openShowcase(1);
    stepSeconds(3.1);
    // With one object the next index is 0 again, so the object that leaves is also the one that
    // enters and must not end up hidden.
    showcase->OnRightButton();
    stepSeconds(3);
    EXPECT_TRUE(visible(0));
    EXPECT_FLOAT_EQ(x(0), 0);
    EXPECT_TRUE(buttonsOn());
}

}  // namespace
