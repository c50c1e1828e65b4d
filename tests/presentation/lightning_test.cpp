/*
 * Runs the storm through simulated frames and measures it from outside, by watching when the flash
 * object is shown and hidden. Showing the storm object starts the cycle of dark spell, flash and
 * thunder, and hiding it ends the cycle. Tests therefore set the fields while the object is hidden
 * and show it afterwards.
 */
#include "presentation/lightning.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/time.h"
#include "presentation/presentation_fixture.h"

using namespace engine;
using testing_support::PresentationFixture;

namespace {

class LightningTest : public PresentationFixture {
  protected:
    // Made hidden, so that the test can set its fields before the storm starts.
    Lightning& storm(bool withSound = true) {
        auto& o = make("Storm");
        o.hide();
        if (withSound) o.add<AudioSource>();
        flash = &o.createChild("Flash");
        flash->hide();
        auto& l = o.add<Lightning>();
        l.lightning = Ref<GameObject>(*flash);
        l.Thunder = {AudioClip{"thunder1", 3}, AudioClip{"thunder2", 3}, AudioClip{"thunder3", 3}};
        return l;
    }

    GameObject* flash = nullptr;
};

TEST_F(LightningTest, FlashesComeAfterDarkSpellsAndEachHasThunder) {
    auto& l = storm();
    l.object().show();
    auto source = l.object().get<AudioSource>();
    std::vector<double> shows, hides;
    std::set<std::string> thunder;
    bool wasShown = false;
    // This is 300 seconds. The longest cycle is about 32.1 seconds, 30 dark and 2.1 lit, so nine
    // flashes fit even then and the five required below leave room.
    for (int frame = 0; frame < 60 * 300; ++frame) {
        stepFrames(1);
        bool now = flash->activeSelf();
        if (now != wasShown) (now ? shows : hides).push_back(Time::time());
        // Read as the flash goes out, because the thunder of that flash has been played shortly
        // before.
        if (!now && wasShown) thunder.insert(source->lastOneShot());
        wasShown = now;
    }
    ASSERT_GE(hides.size(), 5u);
    // Changes are seen only once a frame, so a measured time can be off by one frame; the small
    // extra absorbs rounding.
    const double frame = 1.0 / 60 + 1e-6;
    EXPECT_GE(shows[0], 5 - frame);
    EXPECT_LE(shows[0], 30 + frame);
    for (size_t i = 0; i < hides.size(); ++i) {
        SCOPED_TRACE(i);
        // Shown 0.25 to 2 s before the thunder, then 0.05 to 0.1 s more.
        EXPECT_GE(hides[i] - shows[i], 0.30 - frame);
        // Two waits make up the lit time, and each may run over by a frame.
        EXPECT_LE(hides[i] - shows[i], 2.10 + 2 * frame);
        if (i + 1 < shows.size()) {
            EXPECT_GE(shows[i + 1] - hides[i], 5 - frame);
            EXPECT_LE(shows[i + 1] - hides[i], 30 + frame);
        }
    }
    EXPECT_GT(thunder.size(), 1u) << "the thunder is picked from the whole list";
    EXPECT_TRUE(thunder.count("") == 0);
    EXPECT_EQ(errorCount(), 0);
}

TEST_F(LightningTest, HidingTheObjectEndsTheStormAndItsFlashAndShowingItStartsAnother) {
    auto& l = storm();
    // Equal limits remove the chance from the dark spell: at 0.9 seconds it is still dark, at 1.1
    // the flash is up.
    l.offMin = l.offMax = 1;
    l.object().show();
    stepSeconds(0.9);
    EXPECT_FALSE(engine.render().lightningFlash);
    stepSeconds(0.2);
    ASSERT_TRUE(flash->activeSelf());
    EXPECT_TRUE(engine.render().lightningFlash) << "the window lights the sky while the flash is up";
    l.object().hide();  // the rain stops mid-flash
    EXPECT_FALSE(flash->activeSelf()) << "the next storm does not open with an old flash";
    EXPECT_FALSE(engine.render().lightningFlash);
    stepSeconds(40);
    EXPECT_FALSE(flash->activeSelf());
    l.object().show();
    // The wait starts again from zero after the object is shown, so 0.9 seconds is dark once more.
    stepSeconds(0.9);
    EXPECT_FALSE(flash->activeSelf());
    stepSeconds(0.2);
    EXPECT_TRUE(flash->activeSelf());
}

TEST_F(LightningTest, WithoutAnAudioSourceTheFlashesAreSilentAndSaySoOnce) {
    auto& l = storm(false);
    l.offMin = l.offMax = 1;
    l.object().show();
    // With one dark second and at most 2.1 lit, at least six flashes pass, yet the message must
    // appear once.
    stepSeconds(20);
    EXPECT_EQ(log.count("Lightning on \"Storm\": the object has no AudioSource; the flashes are silent"), 1);
}

}  // namespace
