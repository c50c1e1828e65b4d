/*
 * Checks the world pose a transform returns against one worked out anew from the local values of
 * its ancestors. The fixture builds a three-level chain, and the chain functions walk it
 * recursively up to the root. One test runs a list of moves, turns, scalings and reparentings and
 * compares after each; the other checks that reparenting and point mapping lose nothing beyond
 * rounding.
 */
#include <gtest/gtest.h>

#include "support/engine_fixture.h"

using namespace engine;
using testing_support::EngineFixture;

namespace {

class TransformTest : public EngineFixture {
  protected:
    // root → arm → hand, each turned and scaled, so that every world value depends on the chain.
    TransformTest() : root(make("root")), arm(root.createChild("arm")), hand(arm.createChild("hand")) {
        root.transform().localPosition = {10, 0, 0};
        root.transform().localRotation = Quat::euler({0, 90, 0});
        arm.transform().localPosition = {0, 0, 2};
        arm.transform().localScale = {2, 2, 2};
        hand.transform().localPosition = {1, 0, 0};
        hand.transform().localRotation = Quat::euler({0, 0, 30});
    }

    // The world pose the long way, parent by parent, for comparison with the kept one.
    static Vec3 chainPosition(const GameObject& o) {
        const Transform& t = o.transform();
        if (!o.parent()) return t.localPosition;
        const GameObject& p = *o.parent();
        // The parent's scale stretches the local offset before the parent's rotation turns it.
        // With the starting values and a root scale of one, the arm is at {12, 0, 0}; the hand's
        // offset {1, 0, 0} becomes {2, 0, 0}, the quarter turn makes it {0, 0, -2}, and the hand
        // ends near {12, 0, -2}.
        Vec3 s = chainScale(p);
        return chainPosition(p) + chainRotation(p) * Vec3{s.x * t.localPosition.x, s.y * t.localPosition.y,
                                                          s.z * t.localPosition.z};
    }
    static Quat chainRotation(const GameObject& o) {
        const Transform& t = o.transform();
        // A root's rotation is returned as it was set; only products are normalised.
        return o.parent() ? (chainRotation(*o.parent()) * t.localRotation).normalized() : t.localRotation;
    }
    static Vec3 chainScale(const GameObject& o) {
        const Vec3& l = o.transform().localScale;
        if (!o.parent()) return l;
        Vec3 s = chainScale(*o.parent());
        return {s.x * l.x, s.y * l.y, s.z * l.z};
    }
    void expectCurrent(const GameObject& o) {
        SCOPED_TRACE(o.name());
        EXPECT_EQ(o.transform().position(), chainPosition(o));
        // The components are compared exactly, so chainRotation must multiply and normalise in the
        // same order as the engine; even the negated quaternion, which is the same turn, would
        // fail.
        Quat r = o.transform().rotation(), expected = chainRotation(o);
        EXPECT_EQ(r.x, expected.x);
        EXPECT_EQ(r.y, expected.y);
        EXPECT_EQ(r.z, expected.z);
        EXPECT_EQ(r.w, expected.w);
        EXPECT_EQ(o.transform().lossyScale(), chainScale(o));
    }

  public:
    // Public because the lambdas in the change table reach them through a TransformTest&, and a
    // derived test class has no protected access through its base type.
    GameObject& root;
    GameObject& arm;
    GameObject& hand;
};

TEST_F(TransformTest, TheKeptWorldPoseFollowsEveryChangeUpTheChain) {
    struct Change {
        const char* what;
        std::function<void(TransformTest&)> apply;
    };
    // The changes add up: each starts from the pose the previous one left, so reordering them
    // tests other poses.
    const Change changes[] = {
        {"nothing moved", [](TransformTest&) {}},
        {"the root moves",
         [](TransformTest& t) {
             t.root.transform().localPosition = {-4, 1, 3};
         }},
        {"the root turns",
         [](TransformTest& t) {
             t.root.transform().rotate({0, 45, 0});
         }},
        {"the middle grows",
         [](TransformTest& t) {
             t.arm.transform().localScale = {1, 3, 1};
         }},
        {"one coordinate of the middle", [](TransformTest& t) { t.arm.transform().localPosition.y = 5; }},
        {"the hand is placed in the world",
         [](TransformTest& t) {
             t.hand.transform().setPosition({7, 7, 7});
         }},
        {"the middle is turned in the world",
         [](TransformTest& t) {
             t.arm.transform().setEulerAngles({10, 20, 30});
         }},
        {"the hand moves to the root", [](TransformTest& t) { t.hand.setParent(&t.root); }},
        {"the hand becomes a root", [](TransformTest& t) { t.hand.setParent(nullptr); }},
        {"the hand goes back under the arm", [](TransformTest& t) { t.hand.setParent(&t.arm); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        // Each pose is read first, so that what is kept is what the change must make stale.
        expectCurrent(hand);
        c.apply(*this);
        expectCurrent(hand);
        expectCurrent(arm);
        expectCurrent(root);
    }
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseAndPointsMapBothWays) {
    // Reading once beforehand means the reparenting starts from a world pose that was already
    // asked for.
    hand.transform().position();
    Vec3 before = hand.transform().position();
    hand.setParent(&root);
    Vec3 after = hand.transform().position();
    EXPECT_NEAR(after.x, before.x, 1e-4f);
    EXPECT_NEAR(after.y, before.y, 1e-4f);
    EXPECT_NEAR(after.z, before.z, 1e-4f);
    Vec3 p{1, 2, 3};
    Vec3 back = arm.transform().inverseTransformPoint(arm.transform().transformPoint(p));
    EXPECT_NEAR(back.x, p.x, 1e-4f);
    EXPECT_NEAR(back.y, p.y, 1e-4f);
    EXPECT_NEAR(back.z, p.z, 1e-4f);
}

}  // namespace
