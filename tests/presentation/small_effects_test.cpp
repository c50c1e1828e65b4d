/*
 * Checks a typewriter text and two texture scrollers by stepping the clock and reading the text or
 * texture offset on show. Typing starts when the object is shown, so the tests that type hide the
 * object, add its text and component, and then show it. The scroller tests draw with a shared
 * material, so that an object's own offset can be told from the shared one.
 */
#include <gtest/gtest.h>

#include "engine/renderer.h"
#include "engine/time.h"
#include "engine/widgets.h"
#include "presentation/animationtexture.h"
#include "presentation/auto_type_text.h"
#include "presentation/presentation_fixture.h"
#include "presentation/scroll_uv.h"

using namespace engine;
using testing_support::PresentationFixture;

namespace {

class SmallEffectsTest : public PresentationFixture {
  protected:
    // An object drawn with a material of its own name, shared through the library.
    GameObject& surface(const std::string& name) {
        auto shared = std::make_shared<Material>(name);
        shared->setTexture("_MainTex", name + " texture");
        // Registering the material lets a test look the shared one up by name and compare it with
        // what the object draws.
        engine.render().materials.add(shared);
        auto& o = make(name);
        o.add<Renderer>().sharedMaterials = {shared};
        return o;
    }
    // Reads the renderer's own material, which carries the scroll; the shared one keeps its
    // offset.
    Vec2 offset(GameObject& o) { return o.get<Renderer>()->material()->getTextureOffset("_MainTex"); }
};

TEST_F(SmallEffectsTest, ATwoCharacterTextShowsOneCharacterAtOnceAndBothAfterTheLetterPause) {
    auto& o = make("Title");
    o.hide();
    o.add<Text>().text = "Go";
    o.add<AutoTypeText>();
    o.show();
    auto text = o.get<Text>();
    EXPECT_EQ(text->text, "G");
    // The two steps bracket the default pause: one character still at 0.15 s, both by 0.25 s.
    stepSeconds(0.15);
    EXPECT_EQ(text->text, "G");
    stepSeconds(0.1);
    EXPECT_EQ(text->text, "Go");
}

TEST_F(SmallEffectsTest, TypingKeepsMultiByteCharactersWhole) {
    auto& o = make("Title");
    o.hide();
    // In UTF-8 the first character takes two bytes, so typing byte by byte would show half of it.
    o.add<Text>().text = "éa";
    o.add<AutoTypeText>().letterPause = 0.5f;
    o.show();
    EXPECT_EQ(o.get<Text>()->text, "é");
}

TEST_F(SmallEffectsTest, HidingClearsTheTextSoShowingItAgainTypesNothing) {
    auto& o = make("Title");
    o.hide();
    o.add<Text>().text = "Ready";
    o.add<AutoTypeText>();
    o.show();
    stepSeconds(0.5);
    o.hide();
    EXPECT_EQ(o.get<Text>()->text, "");
    // Hiding has emptied the text, so a second showing has nothing left to type, however long it
    // runs.
    o.show();
    stepSeconds(2);
    EXPECT_EQ(o.get<Text>()->text, "");
}

TEST_F(SmallEffectsTest, WithoutATextTheTypewriterSaysSo) {
    make("Title").add<AutoTypeText>();
    EXPECT_TRUE(log.contains("AutoTypeText on \"Title\": the object has no Text to type into"));
}

TEST_F(SmallEffectsTest, ScrollUVMovesTheTextureWithTheGameClock) {
    auto& water = surface("Water");
    auto& scroll = water.add<ScrollUV>();
    scroll.scrollSpeed_Y = -0.25f;
    stepSeconds(2);
    // The offset follows the whole game time, not the time since the component was added, so the
    // clock is read back. With the default x speed of 0.5, t = 2 gives 1.0 across and -0.5 down.
    const float t = Time::time();
    EXPECT_FLOAT_EQ(offset(water).x, t * 0.5f);
    EXPECT_FLOAT_EQ(offset(water).y, t * -0.25f);
    EXPECT_EQ(material("Water")->getTextureOffset("_MainTex"), (Vec2{0, 0}))
        << "the scroll is this object's own; the shared material stays put";
}

TEST_F(SmallEffectsTest, AnimationtextureKeepsCountingWhileItsRendererIsOff) {
    auto& belt = surface("Belt");
    auto& animation = belt.add<Animationtexture>();
    stepSeconds(1);
    EXPECT_NEAR(offset(belt).x, -0.5f, 1e-4);
    belt.get<Renderer>()->setEnabled(false);
    stepSeconds(1);
    // The count runs on to -1.0 while the drawn offset stays at -0.5.
    EXPECT_NEAR(animation.uvOffset.x, -1.0f, 1e-4);
    EXPECT_NEAR(offset(belt).x, -0.5f, 1e-4) << "a switched-off renderer is left alone";
    belt.get<Renderer>()->setEnabled(true);
    stepFrames(1);
    // The one frame stepped after switching back on adds 0.5 / 60, so the offset jumps from -0.5
    // to about -1.0083.
    EXPECT_NEAR(offset(belt).x, -1.0f - 0.5f / 60, 1e-4) << "and shows the whole offset when it is back";
    EXPECT_EQ(offset(belt).y, 0);
}

TEST_F(SmallEffectsTest, ScrollersWithoutARendererSayItOnceAndCarryOn) {
    auto& o = make("Bare");
    o.add<ScrollUV>();
    o.add<Animationtexture>();
    // One second is sixty frames, so a message repeated per frame would be counted far more than
    // once.
    stepSeconds(1);
    EXPECT_EQ(log.count("ScrollUV on \"Bare\": the object has no Renderer with a material"), 1);
    EXPECT_EQ(log.count("Animationtexture on \"Bare\": the object has no Renderer with a material"), 1);
    EXPECT_EQ(errorCount(), 2);
}

}  // namespace
