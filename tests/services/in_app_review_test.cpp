/*
 * Plays through a star-rating dialog by pressing the buttons of a layout built in code, then
 * checks the lit stars, the last sound played and whether the store link was opened. Choosing a
 * star enables submitting; submitting closes the dialog, and only the high rating goes on to the
 * store. A second test feeds altered copies of the same layout to the scene loader to check how it
 * reports unknown members and wrongly named objects.
 */
#include <gtest/gtest.h>

#include "engine/scene.h"
#include "engine/scene_loader.h"
#include "platform/url_opener.h"
#include "services/in_app_review.h"
#include "support/device_services_fixture.h"

namespace {

// The extra text lands inside the "ui" object straight after the stars list, so it must begin with
// a comma to keep the JSON valid.
std::string layout(const std::string& extraUiMember = "") {
    std::string stars;
    // Object names count from 0 but the argument sent counts from 1, so pressing "stars2" selects
    // 3 stars.
    for (int i = 0; i < 5; ++i)
        stars +=
            std::string(i ? ", " : "") + R"({"name": "stars)" + std::to_string(i) +
            R"(", "components": [{"type": "Image"}, {"type": "Button", "onClick": [{"call": "InAppReview.SelectStars", "arg": )" +
            std::to_string(i + 1) + "}]}]}";
    return R"({"objects": [
      {"name": "InAppReview", "components": [{"type": "InAppReview",
        "ui": {"reviewDialog": "reviewDialog", "submitButton": "submitButton", "laterButton": "laterButton",
               "Title": "Title", "stars": ["stars0", "stars1", "stars2", "stars3", "stars4"])" +
           extraUiMember + R"(},
        "audioManager": {"audioSource": "audioSource", "sadClip": {"name": "sad", "length": 1},
                         "happyClip": {"name": "happy", "length": 1}, "clickClip": {"name": "click", "length": 0.1},
                         "openDialogClip": {"name": "open", "length": 0.5}}}]},
      {"name": "audioSource", "components": [{"type": "AudioSource"}]},
      {"name": "reviewDialog", "active": false, "children": [
        {"name": "Title", "components": [{"type": "Text", "text": "Rate the ride"}]},
        {"name": "submitButton", "components": [{"type": "Button", "onClick": [{"call": "InAppReview.Submit"}]}]},
        {"name": "laterButton", "components": [{"type": "Button", "onClick": [{"call": "InAppReview.Later"}]}]},
        )" +
           stars + "]}]}";
}

class InAppReviewTest : public testing_support::DeviceServicesFixture {
  protected:
    InAppReviewTest() {
        // Launching is turned off and the link is set before start(), so a submitted rating leaves
        // only a log line.
        platform::UrlOpener::setLaunching(false);
        settings.links.store = "https://store.example/apps/details?id=example.coachline";
        start();
        loadLayout(layout());
        stepFrames(1);
    }
    // Dereferences Instance, so it needs the layout that the constructor loads.
    InAppReview& review() { return *InAppReview::Instance; }
    int litStars() {
        int lit = 0;
        // A star counts as lit when its red channel is exactly 1, so the unlit colour must have a
        // lower red for this count to work.
        for (int i = 0; i < 5; ++i)
            if (find("stars" + std::to_string(i))->get<engine::Image>()->color.r == 1.0f) ++lit;
        return lit;
    }
    // All the dialog's clips play through one source, so this names only the latest; read it
    // before the next press.
    std::string lastSound() { return find("audioSource")->get<engine::AudioSource>()->lastOneShot(); }
};

TEST_F(InAppReviewTest, StarsLightUpToTheChosenOneAndOnlyAHighRatingGoesToTheStore) {
    EXPECT_EQ(errorCount(), 0);
    review().OpenReviewDialog();
    EXPECT_TRUE(find("reviewDialog")->activeSelf());
    EXPECT_EQ(lastSound(), "open");
    EXPECT_EQ(litStars(), 0);
    // press() returns false when the button does not take the press, so this shows that it is
    // disabled.
    EXPECT_FALSE(press("submitButton")) << "nothing to submit before a star is chosen";

    // Three stars is the low case: the sad sound plays, the dialog closes and no address is
    // opened. Five stars below is the high case. Four is not covered here.
    ASSERT_TRUE(press("stars2"));
    EXPECT_EQ(review().ui.SelectedStars, 3);
    EXPECT_EQ(litStars(), 3);
    EXPECT_EQ(lastSound(), "click");
    ASSERT_TRUE(press("submitButton"));
    EXPECT_EQ(lastSound(), "sad");
    EXPECT_FALSE(find("reviewDialog")->activeSelf());
    EXPECT_FALSE(log.containsSubstring("Opening "));

    review().OpenReviewDialog();
    ASSERT_TRUE(press("stars4"));
    ASSERT_TRUE(press("submitButton"));
    EXPECT_EQ(lastSound(), "happy");
    EXPECT_TRUE(log.contains("Opening https://store.example/apps/details?id=example.coachline"));

    review().OpenReviewDialog();
    ASSERT_TRUE(press("laterButton"));
    EXPECT_FALSE(find("reviewDialog")->activeSelf());
    // Called directly because the layout has no sixth star. The valid range is 1 to 5, and 6 is
    // logged instead of lighting anything.
    review().SelectStars(6);
    EXPECT_TRUE(log.contains("InAppReview.SelectStars: 6 is not a star of the 5 in InAppReview.ui.stars"));
}

TEST_F(InAppReviewTest, TheDialogsWidgetsAreHeldToTheLayoutRules) {
    // Loads into a scene of its own on each call and returns the report, so problems do not mix
    // between variants or reach the fixture's scene.
    auto check = [](const std::string& text) {
        engine::Scene scene("Checked", -1);
        return engine::SceneLoader::populateFromText(scene, text, "review.json", {.namingRule = true});
    };
    // Member names are case-sensitive: "stars" is accepted in the same object, while "Stars" is
    // unknown.
    auto report = check(layout(R"(, "Stars": 3)"));
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_EQ(report.problems[0],
              "Scene file \"review.json\": object \"InAppReview\", field \"InAppReview.ui\": unknown member "
              "\"Stars\"");

    std::string misnamed = layout();
    // The 16 is the length of the text being replaced, and the 28 further down likewise. Change
    // the count along with the search text, or the JSON breaks.
    misnamed.replace(misnamed.find("\"Title\": \"Title\""), 16, "\"Title\": \"reviewDialog/Title\"");
    report = check(misnamed);
    EXPECT_TRUE(report.ok()) << "a path ending in the field's name keeps the rule";
    // Altered on top of the path change above, so the single problem reported also shows that the
    // path still passes.
    misnamed.replace(misnamed.find("\"laterButton\": \"laterButton\""), 28,
                     "\"laterButton\": \"submitButton\"");
    report = check(misnamed);
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_NE(report.problems[0].find("member \"laterButton\": the object bound here must be named "
                                      "\"laterButton\" (found \"submitButton\")"),
              std::string::npos)
        << report.problems[0];
}

}  // namespace
