/*
 * Covers the bus garage and the offroad garage: stepping through vehicles, buying, trying one out
 * and collecting coins. The chosen vehicle is a static index that opening the scene sets back to
 * 0, while ownership is kept in prefs under "Vehicle" or "Vehicleoffroad" plus the index. Tests
 * reach the garage in two ways: press works the on-screen control and fails while it is locked,
 * whereas call and the direct Left and Right calls run the operation at once. Prices and coins
 * meet in the "TotalCash" pref, which tests set just before the purchase they check.
 */
#include <string>
#include <vector>

#include "engine/prefs.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "menus/coin_rewards.h"
#include "menus/menus_fixture.h"
#include "menus/player_switch_controller_new.h"
#include "menus/vehicalselection.h"
#include "menus/vehicalselectionoffroad.h"
#include "shell/scene_names.h"

using namespace engine;
using testing_support::MenusFixture;

namespace {

constexpr int kBuses = 6;
constexpr double kShowcaseOpening = 3.1;  // the showcase unlocks its buttons after 3 s

class GarageTest : public MenusFixture {
  protected:
    // Can be called again within a test: it reloads the scene and points garage at the new object.
    // It does not wait for the showcase, so the arrow buttons are still locked when it returns.
    void openGarage() {
        open(scenes::kGarage);
        garage = SceneManager::findObjectOfType<Vehicalselection>();
        ASSERT_TRUE(garage);
    }
    bool busShown(int i) { return shown("Vehicle" + std::to_string(i)); }
    Ref<Vehicalselection> garage;
};

TEST_F(GarageTest, OpeningTheGarageResetsTheBusAndOwnsTheFirstOne) {
    // The index is static and outlives a scene, so a leftover 4 stands for an earlier visit that
    // opening has to undo.
    Vehicalselection::_index = 4;
    openGarage();
    EXPECT_EQ(Vehicalselection::_index, 0);
    // The first bus is owned without being bought: opening the garage writes its key.
    EXPECT_EQ(Prefs::getInt("Vehicle0"), 1);
    EXPECT_EQ(textOf("price"), "Owned");
    EXPECT_TRUE(shown("selectButton"));
    EXPECT_FALSE(shown("buyButton"));
    EXPECT_FALSE(shown("trailbtn"));
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(engine.render().targetFrameRate, 0);
    stepFrames(1);
    EXPECT_TRUE(shown("playerswitchcontrollerscript"));
    EXPECT_TRUE(playing("mainsound"));
}

TEST_F(GarageTest, GraphicsFollowTheDeviceMemory) {
    struct Case {
        int memoryMB;
        int quality;
        bool light;
        float ambient;
    };
    // Quality 0 goes with the most memory and is the one with the directional light on and a
    // dimmer ambient. The limits belong to the lower band: 5000 MB already gets level 1, and 3000
    // MB gets level 2 while 3001 does not.
    for (const Case& c : {Case{6000, 0, true, 137.0f / 255}, Case{5000, 1, false, 1}, Case{3001, 1, false, 1},
                          Case{3000, 2, false, 1}}) {
        SCOPED_TRACE(c.memoryMB);
        // Set before the scene opens, since the garage picks its graphics while starting.
        engine.device().overrideMemoryMB(c.memoryMB);
        openGarage();
        EXPECT_EQ(engine.render().qualityLevel, c.quality);
        EXPECT_EQ(find("directionlight")->get<Light>()->enabled(), c.light);
        EXPECT_FLOAT_EQ(engine.render().ambientLight.g, c.ambient);
    }
}

TEST_F(GarageTest, StepsWrapRoundBothEndsAndTheShowcaseFollows) {
    openGarage();
    stepSeconds(kShowcaseOpening);
    // Left from bus 0 wraps to the last one, 5, and Right from there returns to 0.
    ASSERT_TRUE(press("Leftbtn"));
    EXPECT_EQ(Vehicalselection::_index, kBuses - 1);
    EXPECT_EQ(textOf("price"), "$ 10000");
    EXPECT_TRUE(shown("buyButton"));
    EXPECT_TRUE(shown("trailbtn"));
    EXPECT_FALSE(shown("selectButton"));
    // The refused press must not move the index; the Right press below would otherwise start from
    // bus 4 and not reach 0.
    EXPECT_FALSE(press("Leftbtn")) << "locked while the bus slides in";
    stepSeconds(kShowcaseOpening);
    EXPECT_TRUE(busShown(kBuses - 1));
    EXPECT_FALSE(busShown(0)) << "the old bus left and was put away";
    ASSERT_TRUE(press("Rightbtn"));
    EXPECT_EQ(Vehicalselection::_index, 0);
    EXPECT_EQ(textOf("price"), "Owned");
}

TEST_F(GarageTest, TheShowroomPlateNamesEachBusWithItsTopSpeed) {
    openGarage();
    EXPECT_EQ(textOf("details"), "City Liner\nTop speed 90 km/h");
    // Calling Left directly needs no wait for the buttons to unlock; it wraps from bus 0 to bus 5,
    // whose price is 10000.
    garage->Left();
    EXPECT_EQ(textOf("details"), "Sunset Express\nTop speed 90 km/h");
    EXPECT_EQ(textOf("price"), "$ 10000");
}

TEST_F(GarageTest, BuyingWithExactlyThePriceLeavesNothingAndOwnsTheBus) {
    openGarage();
    garage->Right();
    // Exactly the price of bus 1, so the check for enough coins has to accept equality.
    Prefs::setInt("TotalCash", 2000);
    ASSERT_TRUE(call("Vehicalselection", "Buy"));
    EXPECT_EQ(balance(), 0);
    EXPECT_EQ(Prefs::getInt("Vehicle1"), 1);
    EXPECT_TRUE(find("Panel0")->activeSelf());
    EXPECT_EQ(textOf("price"), "Owned");
    EXPECT_TRUE(find("selectButton")->activeSelf());

    ASSERT_TRUE(call("Vehicalselection", "Ok"));
    EXPECT_FALSE(find("Panel0")->activeSelf());
    // Enough coins for another purchase, so an unchanged balance shows that ownership stops the
    // sale, not a lack of money.
    Prefs::setInt("TotalCash", 5000);
    ASSERT_TRUE(call("Vehicalselection", "Buy"));
    EXPECT_EQ(balance(), 5000) << "an owned bus is not sold again";
    EXPECT_FALSE(find("Panel0")->activeSelf());
}

TEST_F(GarageTest, TooFewCoinsShowTheSecondPanelAndChangeNothing) {
    openGarage();
    garage->Right();
    garage->Right();
    // One coin short of the 4000 that bus 2 costs.
    Prefs::setInt("TotalCash", 3999);
    ASSERT_TRUE(call("Vehicalselection", "Buy"));
    EXPECT_EQ(balance(), 3999);
    // The key must not exist at all; a stored 0 would also fail here.
    EXPECT_FALSE(Prefs::hasKey("Vehicle2"));
    EXPECT_TRUE(find("Panel1")->activeSelf());
    EXPECT_FALSE(find("Panel0")->activeSelf());
    EXPECT_EQ(textOf("price"), "$ 4000");
}

TEST_F(GarageTest, ATriedBusDrivesOnceAndStaysUnowned) {
    openGarage();
    garage->Right();
    garage->Right();
    ASSERT_TRUE(call("Vehicalselection", "claimnew"));
    stepFrames(1);
    EXPECT_TRUE(find("buyButton")->activeSelf()) << "the trial waits 0.05 s";
    // The trial starts after 0.05 s, so one frame is too early and a tenth of a second is enough.
    stepSeconds(0.1);
    EXPECT_FALSE(find("buyButton")->activeSelf());
    EXPECT_FALSE(find("trailbtn")->activeSelf());
    EXPECT_TRUE(find("selectButton")->activeSelf());
    EXPECT_EQ(Vehicalselection::_index, 2);
    ASSERT_TRUE(call("Vehicalselection", "SelectVehicle"));
    EXPECT_EQ(sceneName(), scenes::kMode);
    EXPECT_EQ(Vehicalselection::_index, 2) << "the drive takes the tried bus";
    EXPECT_FALSE(Prefs::hasKey("Vehicle2"));
    // Reopening ends the trial: the index goes back to 0, and with no key saved bus 2 is for sale
    // again.
    openGarage();
    EXPECT_EQ(Vehicalselection::_index, 0);
    garage->Right();
    garage->Right();
    EXPECT_EQ(textOf("price"), "$ 4000");
}

TEST_F(GarageTest, OfflineAdControlsShowTheNoticeAndPayNothing) {
    openGarage();
    // Changed after the garage has opened, so the operations must ask for reachability each time
    // they run, not once at the start.
    engine.device().overrideReachability(Reachability::NotReachable);
    for (const char* operation : {"trailbtnfun", "coinsdouble"}) {
        ASSERT_TRUE(call("Vehicalselection", operation));
        EXPECT_TRUE(find("internetpaenl")->activeSelf()) << operation;
        // The notice takes itself down in under 1.6 s, which also clears it before the second
        // operation is tried.
        stepSeconds(1.6);
        EXPECT_FALSE(find("internetpaenl")->activeSelf()) << operation;
    }
    ASSERT_TRUE(call("Vehicalselection", "coinsdoublegarage"));
    EXPECT_EQ(balance(), 0);
    EXPECT_FALSE(log.contains("ok"));
    engine.device().overrideReachability(Reachability::ViaLocalAreaNetwork);
    // The same call pays 1000 once a network is there, so the zero balance before came from being
    // offline; "ok" is logged on this path only.
    ASSERT_TRUE(call("Vehicalselection", "coinsdoublegarage"));
    EXPECT_EQ(balance(), 1000);
    EXPECT_EQ(log.count("ok"), 1);
}

TEST_F(GarageTest, TheRewardedCoinsArePaidAtOnceAndTheRewardPanelShowsHalfASecondLater) {
    openGarage();
    ASSERT_TRUE(call("Vehicalselection", "claim"));
    EXPECT_EQ(balance(), 100);
    // 0.45 s and then 0.1 s more bracket the half-second delay. The balance is 100 on both sides
    // of it, so the coins neither wait for the panel nor get paid twice.
    stepSeconds(0.45);
    EXPECT_FALSE(find("rewardpanel")->activeSelf());
    stepSeconds(0.1);
    EXPECT_EQ(balance(), 100);
    EXPECT_TRUE(find("rewardpanel")->activeSelf());
    stepSeconds(2);
    EXPECT_FALSE(find("rewardpanel")->activeSelf());
}

TEST_F(GarageTest, FreeCoinsArePaidAndFlushedThenCountedUpOnScreen) {
    openGarage();
    Prefs::setInt("TotalCash", 1000);
    ASSERT_TRUE(call("Vehicalselection", "freecoins", 250));
    EXPECT_EQ(textOf("rewardcoins"), "<color=#3AFF00>Congrats!</color> You earn 250 coins");
    EXPECT_TRUE(find("golads")->activeSelf());
    // Counted after freecoins has returned, so the flush looked for below has to happen between
    // this point and the frame that shows the panel.
    const int flushes = engine.store().flushRequests();

    // Step frame by frame; note what the balance and display do once the reward panel is up.
    std::vector<std::string> counted;
    int frames = 0;
    bool paidWhenShown = false, flushedWhenShown = false, panelWasShown = false;
    std::string lastCount;
    // The limit of 600 frames, ten seconds at 60 per second, ends the loop if the panel never
    // opens or never closes.
    for (; frames < 600; ++frames) {
        stepFrames(1);
        const bool panel = find("rewardpanel")->activeSelf();
        // Runs only on the first frame with the panel up: by then the 250 coins must already be
        // added to the 1000 and flushed, before the display has finished counting.
        if (panel && !panelWasShown) {
            panelWasShown = true;
            paidWhenShown = balance() == 1250;
            flushedWhenShown = engine.store().flushRequests() > flushes;
            EXPECT_FALSE(find("golads")->activeSelf());
        }
        const std::string shownText = textOf("totalCoins");
        // Only the count-up writes the " $" ending; the plain balance lacks it and is left out of
        // the samples.
        if (shownText.ends_with(" $")) {
            lastCount = shownText;
            counted.push_back(shownText);
        }
        if (panelWasShown && !panel) break;
    }
    EXPECT_TRUE(paidWhenShown);
    EXPECT_TRUE(flushedWhenShown);
    EXPECT_EQ(lastCount, "1250 $");
    EXPECT_EQ(textOf("totalCoins"), "1250 $") << "the frame the count ends";
    ASSERT_FALSE(counted.empty());
    EXPECT_NE(counted.front(), "1250 $") << "the display counts up, it does not jump";
    // About 1.2 s of frames at 60 per second counted; the physics steps write the plain balance in between.
    EXPECT_NEAR(static_cast<double>(counted.size()), 72, 30);
    stepSeconds(0.05);
    EXPECT_EQ(textOf("totalCoins"), "1250");
}

TEST_F(GarageTest, TheCountUpRoundsHalfwayValuesToTheEvenCoin) {
    struct Case {
        int from, amount;
        double progress;
        int shown;
    };
    // The sum is rounded, not the share added: -7 + 1.5 = -5.5 gives -6, while rounding 1.5 to 2
    // first would give -5. Halves go to the even neighbour, so 1062.5 shows 1062 but 1187.5 shows
    // 1188. Progress is held between 0 and 1, which turns 1.5 into the full 15 and -1 into the
    // starting 10.
    for (const Case& c :
         {Case{0, 1, 0.5, 0}, Case{0, 3, 0.5, 2}, Case{0, 5, 0.5, 2}, Case{1000, 250, 0.25, 1062},
          Case{1000, 250, 0.75, 1188}, Case{1000, 250, 0.3, 1075}, Case{10, 5, 1.5, 15}, Case{10, 5, -1, 10},
          Case{-7, 3, 0.5, -6}})
        EXPECT_EQ(menus::countUpValue(c.from, c.amount, c.progress), c.shown)
            << c.from << " + " << c.amount << " x " << c.progress;
}

TEST_F(GarageTest, TheControlsLeadToTheModeAndLevelScreensAndBack) {
    const std::pair<const char*, std::string_view> cases[] = {
        {"selectButton", scenes::kMode}, {"CareerButton", scenes::kLevel}, {"BackButton", scenes::kMainMenu}};
    for (const auto& [control, scene] : cases) {
        // Each press leaves the garage, so it is opened afresh for every control.
        openGarage();
        ASSERT_TRUE(press(control)) << control;
        EXPECT_EQ(sceneName(), scene) << control;
    }
}

// TEST_F names the suite after its fixture class, so these tests are reported under their own
// name.
class OffroadGarageTest : public MenusFixture {};

TEST_F(OffroadGarageTest, ShowsOneVehicleAtATimeAndBuysOnItsOwnKeys) {
    Vehicalselectionoffroad::_index = 3;
    open(scenes::kOffroadGarageScene);
    EXPECT_EQ(Vehicalselectionoffroad::_index, 0);
    EXPECT_EQ(Prefs::getInt("Vehicleoffroad0"), 1);
    EXPECT_TRUE(shown("addpanel"));
    // 5.9 s and then 0.2 s more bracket the six seconds the panel stays up.
    stepSeconds(5.9);
    EXPECT_TRUE(shown("addpanel"));
    stepSeconds(0.2);
    EXPECT_FALSE(shown("addpanel"));
    EXPECT_TRUE(shown("Vehicle0"));

    // Left from vehicle 0 wraps to 3, the last of the four in this garage.
    ASSERT_TRUE(press("LeftButton"));
    EXPECT_EQ(Vehicalselectionoffroad::_index, 3);
    EXPECT_EQ(textOf("details"), "Ridge Climber\nTop speed 70 km/h");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(shown("Vehicle" + std::to_string(i)), i == 3) << i;
    // Exactly the price of vehicle 3, which leaves a balance of 0.
    Prefs::setInt("TotalCash", 8000);
    ASSERT_TRUE(press("buyButton"));
    EXPECT_EQ(balance(), 0);
    EXPECT_EQ(Prefs::getInt("Vehicleoffroad3"), 1);
    // Both garages number their vehicles from 0, so a shared key would hand over bus 3 along with
    // this vehicle.
    EXPECT_FALSE(Prefs::hasKey("Vehicle3"));
    EXPECT_EQ(Vehicalselection::_index, 0) << "the bus garage's choice is its own";
    ASSERT_TRUE(press("Panel0Ok"));
    ASSERT_TRUE(press("selectButton"));
    // This garage goes straight to the level screen, where the bus garage goes to the mode screen.
    EXPECT_EQ(sceneName(), scenes::kLevel);
}

TEST_F(OffroadGarageTest, BackLeadsToTheModeScreen) {
    open(scenes::kOffroadGarageScene);
    stepSeconds(6.1);
    ASSERT_TRUE(press("BackButton"));
    EXPECT_EQ(sceneName(), scenes::kMode);
}

}  // namespace
