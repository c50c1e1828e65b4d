/*
 * Checks that the window's ad overlay reports what the mediation SDK is showing and passes a close
 * back to it. The fixture starts an SDK and installs it; the test creates, loads and shows ads on
 * it, steps time forward, and reads the overlay after each stage. Loading and closing take stepped
 * time, so the steps between the calls are needed.
 */
#include <gtest/gtest.h>

#include "app/window/mediation_overlay.h"
#include "platform/mediation_sdk.h"
#include "support/engine_fixture.h"

using app::window::BannerPosition;
using app::window::MediationOverlay;
using platform::AdViewPosition;

namespace {

// Members are destroyed in reverse order: the installation goes first, then the SDK, then the
// settings it was built from.
class MediationOverlayTest : public testing_support::EngineFixture {
  protected:
    MediationOverlayTest() {
        // The key has to be in the settings before the SDK is built from them on the next line.
        settings.ads.sdkKey = "key";
        sdk = std::make_unique<platform::MediationSdk>(settings);
        installed = platform::MediationSdk::Installation(*sdk);
        sdk->initializeSdk();
        stepFrames(10);
        // Otherwise the ad could go away during the ten seconds stepped below, and closePressed
        // would have nothing left to close.
        sdk->setClosesByItself(false);
    }
    platform::Settings settings;
    std::unique_ptr<platform::MediationSdk> sdk;
    platform::MediationSdk::Installation installed;
};

TEST_F(MediationOverlayTest, TheWindowSeesLoadedShownBannersAndTheTopFullScreenAdAndClosesIt) {
    // The overlay is given no SDK, so what it reports comes from the one the fixture installed.
    MediationOverlay overlay;
    sdk->banners().create("bottom", AdViewPosition::BottomLeft);
    sdk->banners().show("bottom");
    sdk->mediumRectangles().create("box", AdViewPosition::Centered);  // loaded but never shown
    EXPECT_TRUE(overlay.banners().empty()) << "nothing is drawn before the banner has loaded";
    stepSeconds(1);
    auto banners = overlay.banners();
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_EQ(banners[0].position, BannerPosition::BottomLeft);
    EXPECT_EQ(banners[0].label, "bottom");

    EXPECT_FALSE(overlay.fullScreenAd());
    sdk->interstitials().load("inter");
    stepSeconds(1);
    sdk->interstitials().show("inter");
    stepFrames(1);
    auto ad = overlay.fullScreenAd();
    ASSERT_TRUE(ad);
    EXPECT_EQ(ad->kind, "interstitial");
    EXPECT_TRUE(ad->closable) << "a desktop player closes a full-screen ad at once";
    EXPECT_GT(ad->secondsLeft, 0) << "the countdown still shows";
    stepSeconds(10);
    ASSERT_TRUE(overlay.fullScreenAd()) << "the ad waits for its close control";
    // The countdown stops at 0 however long the ad stays open.
    EXPECT_EQ(overlay.fullScreenAd()->secondsLeft, 0);
    overlay.closePressed();
    stepFrames(3);
    EXPECT_FALSE(overlay.fullScreenAd());
}

}  // namespace
