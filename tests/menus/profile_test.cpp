/*
 * Exercises the profile screen and the volume slider in the main menu's settings, both of which
 * write to the store at the moment of a change. Each test compares what the store holds with what
 * the screen shows or the game plays. Values the screens should pick up are stored before the
 * scene opens, and reopening a scene stands for coming back later.
 */
#include "menus/player_data.h"

#include "engine/prefs.h"
#include "engine/scene_manager.h"
#include "menus/menus_fixture.h"
#include "menus/volume_save_controller.h"
#include "shell/scene_names.h"

using namespace engine;
using testing_support::MenusFixture;

namespace {

class ProfileTest : public MenusFixture {
  protected:
    void openProfile() {
        open(scenes::kProfile);
        stepSeconds(4.1);  // under the loading cover until then
    }
    // Goes through the input field's own typing, so whatever the screen has attached to it runs as
    // it would for a player.
    void typeInto(const char* field, const std::string& words) {
        auto input = find(field)->get<InputField>();
        ASSERT_TRUE(input);
        input->type(words);
    }
};

TEST_F(ProfileTest, EveryChoiceIsSavedTheMomentItIsMade) {
    open(scenes::kProfile);
    EXPECT_TRUE(shown("addpanel"));
    stepSeconds(3.9);
    EXPECT_TRUE(shown("addpanel"));
    stepSeconds(0.2);
    EXPECT_FALSE(shown("addpanel"));

    typeInto("inputtext", "Ana");
    EXPECT_EQ(Prefs::getString("name"), "Ana");
    typeInto("inputtextcompany", "Blue Lines");
    EXPECT_EQ(Prefs::getString("Companyname"), "Blue Lines");
    // The component keeps its own copies of both names, and they have to follow the store.
    auto data = SceneManager::findObjectOfType<PlayerData>();
    EXPECT_EQ(data->savename, "Ana");
    EXPECT_EQ(data->savecompanyname, "Blue Lines");
    ASSERT_TRUE(press("Picture7"));
    EXPECT_EQ(Prefs::getString("pic"), "image7");
    ASSERT_TRUE(press("FlagGreen"));
    EXPECT_EQ(Prefs::getString("flagname"), "flagGreen");
    ASSERT_TRUE(press("OkButton"));
    ASSERT_TRUE(press("Done"));
    EXPECT_EQ(sceneName(), scenes::kDailyReward);
}

TEST_F(ProfileTest, AnEmptyNameIsSavedEmptyAndTheMenuShowsNothing) {
    Prefs::setString("name", "Old");
    openProfile();
    // The field is emptied directly and then saved with the button, as there are no characters to
    // type.
    find("inputtext")->get<InputField>()->setText("");
    ASSERT_TRUE(press("inputtextSave"));
    EXPECT_TRUE(Prefs::hasKey("name"));
    // The fallback differs from the expected text, so a missing key cannot pass for an empty name.
    EXPECT_EQ(Prefs::getString("name", "absent"), "");
    open(scenes::kMainMenu);
    EXPECT_EQ(textOf("loadname"), "");
}

class VolumeTest : public MenusFixture {
  protected:
    // Looked up at each use, because openSettings loads the scene again and the earlier slider
    // goes with it.
    Ref<Slider> slider() { return find("Volumeslider")->get<Slider>(); }
    void openSettings() {
        open(scenes::kMainMenu);
        stepSeconds(4.1);
        ASSERT_TRUE(press("SettingsButton"));
        // One more frame after the panel opens, so that its slider is set up before a test reads
        // it.
        stepFrames(1);
    }
};

TEST_F(VolumeTest, AFreshInstallShowsAndPlaysFullVolumeAndASavedSilenceStaysSilent) {
    openSettings();
    EXPECT_FLOAT_EQ(slider()->value(), 1);
    EXPECT_FLOAT_EQ(masterVolume(), 1) << "opening the settings does not silence the game";
    EXPECT_FALSE(Prefs::hasKey("VolumeValue")) << "opening the panel saves nothing";
    EXPECT_FLOAT_EQ(Prefs::getFloat("VolumeValue"), 0) << "the store's own default read stays silent";

    // A stored 0 must be told apart from no stored value: the first means silence, the second full
    // volume, though a plain read gives 0 for both.
    Prefs::setFloat("VolumeValue", 0);
    openSettings();
    EXPECT_FLOAT_EQ(slider()->value(), 0);
    EXPECT_FLOAT_EQ(masterVolume(), 0);
}

TEST_F(VolumeTest, MovingTheSliderSavesAndAppliesItsValue) {
    Prefs::setFloat("VolumeValue", 0.25f);
    openSettings();
    EXPECT_FLOAT_EQ(slider()->value(), 0.25f);
    EXPECT_FLOAT_EQ(masterVolume(), 0.25f);
    // One move must reach three places: the store, the master volume and the slider itself.
    slider()->setValue(0.8f);
    EXPECT_FLOAT_EQ(Prefs::getFloat("VolumeValue"), 0.8f);
    EXPECT_FLOAT_EQ(masterVolume(), 0.8f);
    EXPECT_FLOAT_EQ(slider()->value(), 0.8f);
}

}  // namespace
