/*
 * Follows a photo from the button press to the PNG in the album, on a simulated screen and a fixed
 * clock. A press hides the interface, the next frame reads the screen and opens the preview, and
 * two delays counted from there close the preview and write the file. The tests press the layout's
 * own buttons, step time to either side of each delay, and look at the scene, the screen's
 * counters and the album folder. The last test checks the arithmetic behind the file name without
 * an engine.
 */
#include <gtest/gtest.h>

#include <regex>

#include "engine/wall_clock.h"
#include "platform/screen_capture.h"
#include "platform/shown_pictures.h"
#include "presentation/photo_camera.h"
#include "presentation/photo_file_name.h"
#include "support/device_services_fixture.h"
#include "support/png_reader.h"

using namespace std::chrono_literals;

namespace {

// The photo control finds its partners by object name, so the names here must match its fields.
// PhotoFrame is a sibling of ui, not a child, so the preview can be up whether or not the
// interface is hidden, and it starts inactive because no photo has been taken.
const char* kLayout = R"({"objects": [
    {"name": "Main Camera", "components": [{"type": "Camera", "backgroundColor": "#336699"}]},
    {"name": "PhotoControl", "components": [{"type": "PhotoCamera", "audioSource": "audioSource", "image": "image",
      "PhotoFrame": "PhotoFrame", "ui": "ui"}]},
    {"name": "audioSource", "components": [{"type": "AudioSource", "clip": {"name": "shutter", "length": 0.3}}]},
    {"name": "ui", "rect": {"size": [1920, 1080]}, "children": [
      {"name": "TakePhoto", "rect": {"size": [200, 200]}, "components": [{"type": "Button",
        "onClick": [{"call": "PhotoCamera.CaptureAndSavePhoto", "target": "PhotoControl"}]}]}]},
    {"name": "PhotoFrame", "active": false, "rect": {"size": [1920, 1080]}, "children": [
      {"name": "image", "rect": {"size": [960, 540]}, "components": [{"type": "Image"}]},
      {"name": "CancelPhoto", "rect": {"size": [200, 100]}, "components": [{"type": "Button",
        "onClick": [{"call": "PhotoCamera.Cencel", "target": "PhotoControl"}]}]}]}]})";

// The window's side of a capture, as the window will do it: the headless
// picture, and whether the interface was up when the screen was read.
class WatchingScreen : public platform::HeadlessScreen {
  public:
    // A size unlike the 1280 by 720 default, so a 64 pixel wide photo proves that this screen was
    // the one read.
    WatchingScreen() : HeadlessScreen(64, 36) {}
    platform::Picture readPixels() override {
        ++reads;
        auto ui = engine::SceneManager::find("ui", true);
        interfaceWasShown = ui && ui->activeInHierarchy();
        return HeadlessScreen::readPixels();
    }
    int reads = 0;
    // Starts as true so that a test expecting false fails if the screen was never read.
    bool interfaceWasShown = true;
};

class PhotoCameraTest : public testing_support::DeviceServicesFixture {
  protected:
    // The clock is fixed before anything runs, which makes the file name predictable. The members
    // below are initialised before this body, so the time and the watching screen are already in
    // place when the scene loads.
    PhotoCameraTest() {
        engine.wallClock().setFixed(kTaken);
        loadLayout(kLayout);
        stepFrames(1);
    }
    PhotoCamera& camera() { return *find("PhotoControl")->get<PhotoCamera>(); }
    std::filesystem::path album() { return pictures.path() / "MyGallery"; }
    std::vector<std::filesystem::path> photos() {
        std::vector<std::filesystem::path> out;
        // The folder may not exist before the first save, and iterating over a missing directory
        // throws. The order of the entries is unspecified, so pick one by index only when there is
        // a single photo.
        if (std::filesystem::exists(album()))
            for (const auto& e : std::filesystem::directory_iterator(album())) out.push_back(e.path());
        return out;
    }
    bool frameShown() { return find("PhotoFrame")->activeSelf(); }

    const engine::WallClock::TimePoint kTaken = *engine::WallClock::parseLocal("2026-03-02 09:00:00");
    // Declared before its installation: members are destroyed in reverse order, so the
    // installation ends while the screen still exists.
    WatchingScreen screen;
    platform::ScreenCapture::Installation screenInstallation = platform::ScreenCapture::install(screen);
};

TEST_F(PhotoCameraTest, APhotoOfTheScreenWithoutTheInterfaceIsPreviewedThenSavedToTheAlbum) {
    ASSERT_TRUE(press("TakePhoto"));
    EXPECT_TRUE(find("audioSource")->get<engine::AudioSource>()->isPlaying());
    EXPECT_FALSE(find("ui")->activeSelf()) << "hidden until the frame has been drawn";
    // The capture waits for this frame, because in the frame of the press the interface could
    // still be in the picture.
    stepFrames(1);
    EXPECT_EQ(screen.reads, 1);
    EXPECT_FALSE(screen.interfaceWasShown);
    EXPECT_TRUE(find("ui")->activeSelf());
    EXPECT_TRUE(frameShown());
    EXPECT_FALSE(camera().isView);
    EXPECT_EQ(find("image")->get<engine::Image>()->sprite, PhotoCamera::kPreviewSprite);
    EXPECT_EQ(camera().texture.width, 64);
    const platform::ShownPicture preview = platform::shownPicture(PhotoCamera::kPreviewSprite);
    ASSERT_TRUE(preview.picture) << "the window draws the photo itself in the preview";
    EXPECT_EQ(preview.picture->width, 64);
    EXPECT_EQ(preview.picture->rgb, camera().texture.rgb);

    // Times since the capture: 1.45 s is just before the preview closes, 1.55 s just after, and
    // the last step reaches 3.05 s, just past the save.
    stepSeconds(1.45);
    EXPECT_TRUE(frameShown());
    stepSeconds(0.1);
    EXPECT_FALSE(frameShown()) << "the preview shows for 1.5 s";
    EXPECT_TRUE(photos().empty());
    stepSeconds(1.5);
    ASSERT_EQ(photos().size(), 1u) << "saved 3 s after the capture";
    EXPECT_TRUE(camera().isView);

    const std::filesystem::path photo = photos()[0];
    EXPECT_EQ(photo.filename().string(), presentation::photoFileName(kTaken));
    EXPECT_TRUE(log.contains("Photo saved to \"" + photo.string() + "\""));
    auto png = testing_support::readPng(photo);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width, 64);
    EXPECT_EQ(png->height, 36);
    EXPECT_EQ(png->channels, 3) << "RGB without alpha";
    // Three bytes a pixel, each compared with the camera's background #336699, so swapped channels
    // or a stray interface pixel would fail.
    for (size_t i = 0; i < png->pixels.size(); i += 3) {
        ASSERT_EQ(png->pixels[i], 0x33);
        ASSERT_EQ(png->pixels[i + 1], 0x66);
        ASSERT_EQ(png->pixels[i + 2], 0x99);
    }
}

TEST_F(PhotoCameraTest, ASecondPhotoDuringAPreviewDoesNothing) {
    ASSERT_TRUE(press("TakePhoto"));
    ASSERT_TRUE(call("PhotoCamera", "CaptureAndSavePhoto")) << "the same frame, before the capture";
    stepFrames(1);
    // The later presses fall 0.5 s and 1.5 s after the capture: one with the preview open, one
    // between its closing and the save at 3 s. Both must leave the read count at one.
    stepSeconds(0.5);
    ASSERT_TRUE(press("TakePhoto"));
    stepSeconds(1);
    ASSERT_TRUE(press("TakePhoto")) << "the preview has closed, the save is still due";
    stepSeconds(2);
    EXPECT_EQ(screen.reads, 1);
    EXPECT_EQ(photos().size(), 1u);

    // The name comes from the clock, which stands still here. Without this minute the second photo
    // would get the first one's name and the album would not show two files.
    engine.wallClock().advance(1min);
    ASSERT_TRUE(press("TakePhoto"));
    stepSeconds(3.1);
    EXPECT_EQ(screen.reads, 2) << "once saved, the next photo may be taken";
    EXPECT_EQ(photos().size(), 2u);
}

TEST_F(PhotoCameraTest, CancellingClosesThePreviewButTheScheduledSaveStillRuns) {
    ASSERT_TRUE(press("TakePhoto"));
    stepFrames(1);
    ASSERT_TRUE(press("CancelPhoto"));
    EXPECT_FALSE(frameShown());
    // Cancelling sets isView back at once, although the save is still to come.
    EXPECT_TRUE(camera().isView);
    stepSeconds(3.1);
    EXPECT_EQ(photos().size(), 1u);
}

TEST_F(PhotoCameraTest, WithoutAWindowThePhotoIsTheCameraBackgroundAtTheWindowsDefaultSize) {
    // An empty installation takes the watching screen away, so current() falls back to the default
    // headless one.
    screenInstallation = {};
    platform::Picture picture = platform::ScreenCapture::current().readPixels();
    EXPECT_EQ(picture.width, 1280);
    EXPECT_EQ(picture.height, 720);
    EXPECT_EQ((std::vector<uint8_t>(picture.rgb.begin(), picture.rgb.begin() + 3)),
              (std::vector<uint8_t>{0x33, 0x66, 0x99}));
    find("Main Camera")->hide();
    picture = platform::ScreenCapture::current().readPixels();
    EXPECT_EQ(picture.rgb[0] + picture.rgb[1] + picture.rgb[2], 0) << "no camera: black";
}

TEST(PhotoFileName, TheNameCountsTicksOfTheLocalClockSinceTheStartOfYearOne) {
    using std::chrono::system_clock;
    const system_clock::time_point epoch{};
    // A tick is 100 ns, ten million to the second. The clock's zero is the start of 1970, so this
    // number is the ticks from year one to then; 1.5 s adds 15,000,000 and two hours add
    // 72,000,000,000.
    EXPECT_EQ(presentation::localTicks(epoch, 0s), 621'355'968'000'000'000);
    EXPECT_EQ(presentation::localTicks(epoch + 1500ms, 0s), 621'355'968'015'000'000);
    EXPECT_EQ(presentation::localTicks(epoch, 2h), 621'355'968'000'000'000 + 72'000'000'000);
    // 2026-03-02 09:00:00 UTC, read on a clock five hours behind: 04:00:00 local.
    EXPECT_EQ(presentation::localTicks(epoch + 1'772'442'000s, -5h), 639'080'208'000'000'000);
    // Tick counts keep 18 digits until some way past the year 3100, so the pattern holds for the
    // real clock.
    EXPECT_TRUE(std::regex_match(presentation::photoFileName(system_clock::now()),
                                 std::regex("Screenshot_[0-9]{18}\\.png")));
}

}  // namespace
