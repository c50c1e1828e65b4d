/*
 * Checks what the analytics handler sends, when it sends it and what ends up in the recorded event
 * file. A test makes a handler, initialises it, logs events through it, and reads them back as
 * JSON, one object per line. Initialising matters twice: it switches collection on, and until it
 * has run the handler sends nothing. Ad impressions take their own path and need no handler, only
 * collection switched on.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "services/ad_impression.h"
#include "services/firebase_analytics_handler.h"
#include "services/services_fixture.h"

using testing_support::ServicesFixture;

namespace {

class FirebaseAnalyticsHandlerTest : public ServicesFixture {
  protected:
    FirebaseAnalyticsHandler& handler() { return make("Analytics").add<FirebaseAnalyticsHandler>(); }
    // A file that does not exist gives an empty list, while a line that is not valid JSON throws
    // and fails the test.
    std::vector<nlohmann::json> events() {
        std::vector<nlohmann::json> out;
        std::ifstream in(folder.path() / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
};

TEST_F(FirebaseAnalyticsHandlerTest, NothingIsSentBeforeInitialisation) {
    auto& h = handler();
    // Collection is switched on directly, so the handler's own uninitialised state is the only
    // thing left to hold the events back.
    online().analytics().setAnalyticsCollectionEnabled(true);
    h.LogFirebaseEvent("a");
    h.LogFirebaseEvent("b", "p", "v");
    h.LogFirebaseEvent_Group("c", 1, {"p"}, {"v"});
    EXPECT_EQ(online().analytics().eventsRecorded(), 0);
    EXPECT_FALSE(engine.transcript().contains("analytics event"));
}

TEST_F(FirebaseAnalyticsHandlerTest, InitialisationSwitchesCollectionOnAndSetsTheVisitRules) {
    auto& h = handler();
    h.InitializeFirebase_Analytics();
    EXPECT_TRUE(h.isInitialized);
    EXPECT_TRUE(online().analytics().collectionEnabled());
    EXPECT_EQ(online().analytics().sessionTimeout(), std::chrono::minutes(30));
    EXPECT_TRUE(engine.transcript().contains("analytics user property sign_up_method = \"Google\""));
    EXPECT_EQ(logged({"Enabling data collection.", "Set user properties."}),
              (std::vector<std::string>{"Enabling data collection.", "Set user properties."}));

    h.LogFirebaseEvent("level_start");
    h.LogFirebaseEvent("garage", "bus", "3");
    auto lines = events();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "level_start");
    // Parameter values logged this way are text, so the 3 is recorded in quotes.
    EXPECT_EQ(lines[1]["parameters"][0], nlohmann::json::parse(R"({"name": "bus", "value": "3"})"));
}

TEST_F(FirebaseAnalyticsHandlerTest, AGroupSendsTheFirstPairsItIsAskedForAndNoMoreThanItHas) {
    auto& h = handler();
    h.InitializeFirebase_Analytics();
    // Asking for fewer pairs than are given is a normal call: the third pair is left out and no
    // error is logged.
    h.LogFirebaseEvent_Group("two_of_three", 2, {"a", "b", "c"}, {"1", "2", "3"});
    EXPECT_EQ(errorCount(), 0);
    // The smallest of the count, the names and the values decides: of 4, 3 and 2, two pairs are
    // sent. The event still goes out, along with an error that gives the numbers.
    h.LogFirebaseEvent_Group("too_many", 4, {"a", "b", "c"}, {"1", "2"});
    EXPECT_EQ(
        log.texts(engine::LogLevel::Error),
        std::vector<std::string>{"LogFirebaseEvent_Group: event \"too_many\" asks for 4 parameters but has "
                                 "3 names and 2 values; sending 2"});
    auto lines = events();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["parameters"],
              nlohmann::json::parse(R"([{"name": "a", "value": "1"}, {"name": "b", "value": "2"}])"));
    EXPECT_EQ(lines[1]["parameters"].size(), 2u);
}

TEST_F(FirebaseAnalyticsHandlerTest, ASecondHandlerRemovesItselfButNotItsObject) {
    auto& first = handler();
    make("Other").add<FirebaseAnalyticsHandler>();
    // The newcomer's removal is looked for after one frame. Its object may carry other components,
    // so only the handler goes.
    stepFrames(1);
    ASSERT_TRUE(find("Other"));
    EXPECT_FALSE(find("Other")->get<FirebaseAnalyticsHandler>());
    EXPECT_EQ(FirebaseAnalyticsHandler::Instance.get(), &first);
}

TEST_F(FirebaseAnalyticsHandlerTest, AnAdImpressionCarriesItsSixParametersInOrderWithoutTheHandler) {
    // No handler is made in this test, so nothing else would switch collection on.
    online().analytics().setAnalyticsCollectionEnabled(true);
    services::sendAdImpression({"ExampleNetwork", "coachline-interstitial-android-1", "INTER", 0.0125});
    auto lines = events();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["event"], "ad_impression");
    EXPECT_EQ(lines[0]["parameters"], nlohmann::json::parse(R"([
        {"name": "ad_platform", "value": "AppLovin"},
        {"name": "ad_source", "value": "ExampleNetwork"},
        {"name": "ad_unit_name", "value": "coachline-interstitial-android-1"},
        {"name": "ad_format", "value": "INTER"},
        {"name": "value", "value": 0.0125},
        {"name": "currency", "value": "USD"}])"));
    // The impression's value is recorded as a JSON number, while the other five parameters are
    // text.
    EXPECT_TRUE(lines[0]["parameters"][4]["value"].is_number_float());
}

}  // namespace
