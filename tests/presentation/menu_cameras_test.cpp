/*
 * Drives the menu cameras with made-up touches, mouse moves and keys, then reads back their angles
 * and positions. Each step sets the input first and then runs a frame, because the components read
 * input while the frame runs. The bus they circle stands at the origin, so positions can be
 * compared with plain offsets. Expected angles follow from pixels times a turning rate, or from
 * frames times a speed.
 */
#include <gtest/gtest.h>

#include "engine/rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "presentation/camround.h"
#include "presentation/layout_aliases.h"
#include "presentation/look_camera.h"
#include "presentation/mobile_drag_camera.h"
#include "presentation/mobile_drag_camere_lr.h"
#include "presentation/orbit.h"
#include "presentation/presentation_fixture.h"

using namespace engine;
using testing_support::PresentationFixture;

namespace {

constexpr double kFrame = 1.0 / 60;

// Compares each axis on its own, so a failure shows which one is off.
void expectNear(const Vec3& a, const Vec3& b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Heading of an object's position about the origin, in degrees.
float headingAboutOrigin(const GameObject& o) {
    // Zero lies along +z and the angle grows towards +x; height plays no part. A camera at {0, 2,
    // -6} therefore has a heading of 180 degrees.
    Vec3 p = o.transform().position();
    return std::atan2(p.x, p.z) * kRadToDeg;
}

// Gives a turn to the left as a negative number, so readings near zero can be subtracted without a
// jump of 360.
float signedYaw(const GameObject& o) {
    return presentation::signedAngle(o.transform().localEulerAngles().y);
}

class MenuCameraTest : public PresentationFixture {
  protected:
    void touch(TouchPhase phase, Vec2 at) { engine.input().setTouches({Touch{0, at, {}, phase}}); }
    // Sets the finger and runs one frame, so each call is exactly one step of a gesture. The touch
    // stays set during later frames until it is replaced.
    void touchFrame(TouchPhase phase, Vec2 at) {
        touch(phase, at);
        stepFrames(1);
    }
    GameObject& bus() { return make("Bus"); }
};

// ---- the orbit camera of the menus ------------------------------------------

class MobileDragCameraTest : public MenuCameraTest {
  protected:
    MobileDragCamera& orbitCamera() {
        auto& target = bus();
        auto& cam = make("MenuCamera");
        // Five units from a point 2 above the bus, raised by 10 degrees: y is 2 + 0.868 and z is
        // -4.924. With the matching tilt on the next line the camera should read this as yaw 0 and
        // pitch 10.
        cam.transform().localPosition = {0, 2 + 5 * std::sin(10 * kDegToRad), -5 * std::cos(10 * kDegToRad)};
        cam.transform().setEulerAngles({10, 0, 0});
        auto& c = cam.add<MobileDragCamera>();
        c.target = Ref<GameObject>(target);
        return c;
    }
};

// The angles are derived from the placed position, so the first frame must not make the camera
// jump. The automatic turn is set to zero because it would move the yaw in that same frame.
TEST_F(MobileDragCameraTest, TheCameraStartsWhereItWasLaidOut) {
    auto& c = orbitCamera();
    c.autoRotateSpeed = 0;
    const Vec3 laidOut = c.transform().position();
    stepFrames(1);
    EXPECT_NEAR(c.yaw(), 0, 1e-3);
    EXPECT_NEAR(c.pitch(), 10, 1e-3);
    expectNear(c.transform().position(), laidOut, 1e-3f);
}

TEST_F(MobileDragCameraTest, WithDraggingOffItKeepsTurningWhateverTheFinger) {
    auto& c = orbitCamera();
    c.dragingActive(false);
    stepFrames(1);
    touchFrame(TouchPhase::Began, {100, 100});
    for (int i = 1; i <= 60; ++i) touchFrame(TouchPhase::Moved, {100.0f + i * 5, 100});
    // One frame at the start, one for the touch and 60 for the moves give 62, or about 10.33
    // degrees. The 300 pixels of movement would add 60 more if dragging still counted.
    EXPECT_NEAR(c.yaw(), 10 * 62 * kFrame, 0.01) << "62 frames at 10 degrees a second";
}

TEST_F(MobileDragCameraTest, ATouchDragStopsTheAutoTurnUntilTheFingerLifts) {
    auto& c = orbitCamera();
    stepFrames(1);
    const float before = c.yaw();
    touchFrame(TouchPhase::Began, {100, 100});
    // The finger is still down from the frame before, so a whole second passes without any
    // automatic turn.
    stepSeconds(1);  // the finger rests
    EXPECT_FLOAT_EQ(c.yaw(), before);
    touchFrame(TouchPhase::Moved, {150, 100});
    EXPECT_NEAR(c.yaw(), before + 50 * 0.2f, 1e-4);
    touchFrame(TouchPhase::Ended, {150, 100});
    // Taken after the lifting frame, so the second that follows is measured alone and must add 10
    // degrees.
    const float lifted = c.yaw();
    stepSeconds(1);
    EXPECT_NEAR(c.yaw(), lifted + 10, 0.01);
}

TEST_F(MobileDragCameraTest, PitchStopsAtMinusTwentyAndSixtyHoweverFarTheDrag) {
    struct Case {
        float pixelsUp;
        float pitch;
    };
    // The pitch starts at 10 and changes by 0.2 degrees a pixel, less when dragging up. So 20 up
    // gives 10 - 4 = 6, while 1000 either way would give 210 or -190 and stops at the limits.
    const Case cases[] = {{-1000, 60}, {1000, -20}, {20, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pixelsUp);
        auto& camera = orbitCamera();
        stepFrames(1);
        touchFrame(TouchPhase::Began, {300, 300});
        touchFrame(TouchPhase::Moved, {300, 300 + c.pixelsUp});
        EXPECT_NEAR(camera.pitch(), c.pitch, 1e-4);
        touchFrame(TouchPhase::Ended, {300, 300 + c.pixelsUp});
        // Every round builds its own camera, so the old one is removed before the next gesture.
        camera.object().destroy();
    }
}

TEST_F(MobileDragCameraTest, TheMouseTurnsItTooAtTheSameRateAsAFinger) {
    auto& c = orbitCamera();
    c.autoRotateSpeed = 0;
    stepFrames(1);
    // The press needs a frame of its own at the starting point, so that the next frame has a
    // position to measure the drag from.
    engine.input().setMousePosition({500, 500});
    engine.input().pressMouse(0);
    stepFrames(1);
    engine.input().setMousePosition({550, 100});
    stepFrames(1);
    EXPECT_NEAR(c.yaw(), 50 * 0.2f, 1e-3);
    EXPECT_NEAR(c.pitch(), 60, 1e-4) << "a long drag down clamps";
}

TEST_F(MobileDragCameraTest, WithoutATargetItSaysSoAndStaysPut) {
    auto& cam = make("MenuCamera");
    cam.add<MobileDragCamera>();
    stepSeconds(1);
    // Sixty frames have run, and comparing the whole list shows that the message came once and not
    // in every frame.
    EXPECT_EQ(log.texts(LogLevel::Error),
              std::vector<std::string>{"MobileDragCamera on \"MenuCamera\": no target is assigned"});
    EXPECT_EQ(cam.transform().position(), Vec3{});
}

// ---- the garage camera with left and right buttons --------------------------

class MobileDragCamereLRTest : public MenuCameraTest {
  protected:
    MobileDragCamereLR& garageCamera() {
        auto& target = bus();
        auto& panel = make("GarageUi");
        auto& c = make("GarageCamera").add<MobileDragCamereLR>();
        c.target = Ref<GameObject>(target);
        c.ui = Ref<GameObject>(panel);
        // Runs the start of the component, so tests begin with the camera already at its resting
        // place.
        stepFrames(1);
        return c;
    }
};

TEST_F(MobileDragCamereLRTest, RotateRightSwingsToThirtyDegreesAndBackToRest) {
    auto& c = garageCamera();
    const Vec3 rest = c.transform().position();
    // Here the whole offset is tilted, height included, which gives y of about 2.838 and z of
    // about -4.577. The orbit camera above tilts only the distance and keeps its height of 2
    // upright.
    expectNear(rest, Quat::euler({10, 0, 0}) * Vec3{0, 2, -5}, 1e-4f);
    c.RotateRight();
    float highest = 0;
    // Eight seconds cover the swing out and the return. The highest yaw is gathered on the way
    // because the end value alone would not show that a swing took place.
    for (int i = 0; i < 60 * 8; ++i) {
        stepFrames(1);
        highest = std::max(highest, c.yaw());
    }
    EXPECT_GE(highest, 29.5f);
    EXPECT_LE(highest, 30.0f);
    EXPECT_NEAR(c.yaw(), 0, 0.05);
    expectNear(c.transform().position(), rest, 0.01f);

    c.RotateLeft();
    stepSeconds(1.5);
    EXPECT_LT(c.yaw(), -20);
}

TEST_F(MobileDragCamereLRTest, WhileDraggingTheButtonsDoNothingAndTheInterfaceHides) {
    auto& c = garageCamera();
    touchFrame(TouchPhase::Began, {400, 400});
    // Pressed while the finger is down, so it must be ignored and not saved up for later.
    c.RotateRight();
    touchFrame(TouchPhase::Moved, {450, 400});
    // The drag of 50 pixels at 0.2 degrees each accounts for the full 10 degrees, with nothing
    // added by the button.
    EXPECT_NEAR(c.yaw(), 10, 1e-4);
    EXPECT_FALSE(c.ui->activeSelf());
    float highest = c.yaw();
    for (int i = 0; i < 60; ++i) {
        touchFrame(TouchPhase::Stationary, {450, 400});
        highest = std::max(highest, c.yaw());
    }
    EXPECT_NEAR(highest, 10, 1e-4) << "no swing, and no return to rest while the finger is down";
    touchFrame(TouchPhase::Ended, {450, 400});
    EXPECT_TRUE(c.ui->activeSelf());
    // Once the finger is up, the camera has four seconds to drift back to rest.
    stepSeconds(4);
    EXPECT_NEAR(c.yaw(), 0, 0.05);
}

TEST_F(MobileDragCamereLRTest, TouchesOnTheInterfaceAreNotDrags) {
    auto& c = garageCamera();
    // The last value marks the touch as lying on the interface. Without it, the 100 pixels that
    // follow would turn the camera by 20 degrees.
    engine.input().setTouches({Touch{0, {400, 400}, {}, TouchPhase::Began, true}});
    stepFrames(1);
    engine.input().setTouches({Touch{0, {500, 400}, {}, TouchPhase::Moved, true}});
    stepFrames(1);
    EXPECT_FALSE(c.dragging());
    EXPECT_NEAR(c.yaw(), 0, 1e-4);
    EXPECT_TRUE(c.ui->activeSelf());
}

TEST_F(MobileDragCamereLRTest, WithoutATargetItSaysSo) {
    make("GarageCamera").add<MobileDragCamereLR>();
    stepFrames(2);
    EXPECT_TRUE(log.contains("Target is not assigned."));
}

// ---- the drag-to-orbit cameras ------------------------------------------------

class CameraDragTest : public MenuCameraTest {
  protected:
    // Builds either drag camera in the same place, so both can be tested with the same gestures.
    // The view angle is set before the first frame because the component takes its default from
    // the camera when it starts.
    template <class C>
    C& dragCamera() {
        auto& pivot = bus();
        auto& o = make("OrbitCamera");
        o.transform().localPosition = {0, 2, -6};
        o.add<Camera>().fieldOfView = 55;
        auto& c = o.add<C>();
        c.EnableDrag(true);
        c.SetTarget(Ref<GameObject>(pivot));
        stepFrames(1);
        return c;
    }
    void mouseFrame(Vec2 at, bool held) {
        auto& in = engine.input();
        in.setMousePosition(at);
        if (held)
            in.pressMouse(0);
        else
            in.releaseMouse(0);
        stepFrames(1);
    }
};

TEST_F(CameraDragTest, APressAndReleaseWithinOnePixelDoesNotTurnIt) {
    auto& c = dragCamera<CameraDragController>();
    const Vec3 start = c.transform().position();
    mouseFrame({100, 100}, true);
    // The move is 0.8 by 0.5 pixels, about 0.94 long, and so stays under the one pixel that
    // separates a click from a drag.
    mouseFrame({100.8f, 100.5f}, true);
    mouseFrame({100.8f, 100.5f}, false);
    stepSeconds(1);
    // Compared exactly, with no tolerance: a click must not shift the camera at all.
    EXPECT_EQ(c.transform().position(), start);
    EXPECT_FALSE(c.dragging());
    EXPECT_EQ(c.velocity(), 0);
}

TEST_F(CameraDragTest, AFlingKeepsTurningAndSlowsWithFriction) {
    auto& c = dragCamera<CameraDragController1>();
    mouseFrame({100, 100}, true);
    for (int i = 1; i <= 5; ++i) mouseFrame({100.0f + i * 20, 100}, true);
    EXPECT_TRUE(c.dragging());
    // The speed comes from the last frame's 20 pixels times 0.5, not from the 100 pixels of the
    // whole drag.
    EXPECT_FLOAT_EQ(c.velocity(), 20 * 0.5f);
    mouseFrame({200, 100}, false);
    // Read after the release frame, so any slowing in that frame is already in the starting value.
    const float released = c.velocity();
    const float heading = headingAboutOrigin(c.object());
    stepSeconds(0.5);
    EXPECT_GT(std::fabs(headingAboutOrigin(c.object()) - heading), 0.5f) << "it keeps turning";
    // Each frame takes dt × 3 of the speed off: (1 - 0.05)^30 after half a second.
    EXPECT_NEAR(c.velocity(), released * std::pow(1 - 3 * kFrame, 30), 0.05);
    EXPECT_NEAR(Vec3::distance(c.transform().position(), {}), std::sqrt(40.0f), 1e-3) << "on its orbit";
}

TEST_F(CameraDragTest, OnlyTheZoomingOneNarrowsTheViewWhileDragging) {
    struct Case {
        bool zooms;
        float fieldOfView;
    };
    for (const Case& k : {Case{true, 40}, Case{false, 55}}) {
        SCOPED_TRACE(k.zooms);
        // The cast gives both branches the same base type; two different derived types could not
        // be joined in one conditional.
        DragOrbitCamera& c = k.zooms ? static_cast<DragOrbitCamera&>(dragCamera<CameraDragController>())
                                     : dragCamera<CameraDragController1>();
        EXPECT_EQ(c.defaultFOV, 55) << "taken from the camera at start";
        mouseFrame({100, 100}, true);
        // Two seconds of dragging give the view time to settle at its narrow angle before it is
        // measured.
        for (int i = 1; i <= 120; ++i) mouseFrame({100.0f + i * 3, 100}, true);
        // Released where the drag ended, 100 + 120 × 3 = 460, so the release adds no movement.
        mouseFrame({460, 100}, false);
        EXPECT_NEAR(c.cam->fieldOfView, k.fieldOfView, 0.01);
        c.ResetCameraPosition();
        expectNear(c.transform().position(), {0, 2, -6}, 1e-4f);
        EXPECT_NEAR(c.cam->fieldOfView, k.fieldOfView, 0.01) << "the reset leaves the view alone";
        c.object().destroy();
        stepFrames(1);
    }
}

TEST_F(CameraDragTest, NothingTurnsUntilDraggingIsEnabled) {
    auto& c = dragCamera<CameraDragController>();
    // Undoes what the helper switched on; the 200 pixels dragged below would otherwise turn the
    // camera.
    c.EnableDrag(false);
    const Vec3 start = c.transform().position();
    mouseFrame({100, 100}, true);
    mouseFrame({300, 100}, true);
    EXPECT_EQ(c.transform().position(), start);
}

// ---- the showroom spin and the desktop look camera ----------------------------

TEST_F(MenuCameraTest, TheShowroomModelSpinsSlowlyAndFollowsTheLastDrag) {
    auto& model = make("Model");
    auto& spin = model.add<camround>();
    auto yaw = [&] { return signedYaw(model); };
    stepFrames(10);
    EXPECT_NEAR(yaw(), 3, 1e-3) << "0.3 degrees a frame before the first touch";

    engine.input().setMousePosition({0, 0});
    engine.input().pressMouse(0);
    // The first frame of a press has no earlier point to compare with, so the difference must be
    // zero and not a jump.
    stepFrames(1);
    EXPECT_EQ(spin.f_difX, 0);
    const float pressed = yaw();
    // Twenty pixels make 2 on the axis, and the model turns by that amount in degrees. The sign is
    // kept as the direction for the spin after release.
    engine.input().setMousePosition({-20, 0});  // "Mouse X" = -2
    stepFrames(1);
    EXPECT_EQ(spin.i_direction, -1);
    EXPECT_NEAR(yaw(), pressed - 2, 1e-3);
    engine.input().releaseMouse(0);
    stepFrames(1);
    const float released = yaw();
    stepFrames(10);
    // Ten frames at 0.1 degrees make 1, taken off because the last drag went left. The spin is
    // slower than the 0.3 a frame used before the first touch.
    EXPECT_NEAR(yaw(), released - 1, 1e-3) << "0.1 degrees a frame the way it was turned";
}

TEST_F(MenuCameraTest, TheLookCameraTurnsWithTheSecondaryButtonAndJumpsUpOnU) {
    auto& o = make("LookAround");
    auto& body = o.add<engine::Rigidbody>();
    auto& look = o.add<LookCamera>();
    // Checked before any frame has run, so the later check shows that the component's start made
    // the change.
    EXPECT_FALSE(body.freezeRotation);
    engine.input().setMousePosition({0, 0});
    engine.input().pressMouse(1);
    stepFrames(1);
    engine.input().setMousePosition({10, 400});  // 1 and 40 on the mouse axes
    stepFrames(1);
    EXPECT_TRUE(body.freezeRotation) << "an attached body is frozen at start";
    // The upward look stops at 89.5, just short of vertical. The object's own x angle has the
    // opposite sign, as the check below shows.
    EXPECT_FLOAT_EQ(look.rotY, 89.5f);
    Vec3 euler = o.transform().localEulerAngles();
    EXPECT_NEAR(presentation::signedAngle(euler.x), -89.5f, 0.01);
    engine.input().releaseMouse(1);
    engine.input().pressKey("u");
    stepFrames(1);
    // The whole position is compared, so the jump must leave x and z at zero.
    EXPECT_EQ(o.transform().localPosition, (Vec3{0, 3500, 0}));
}

}  // namespace
