/*
 * Runs remote-config start-ups against a scripted service and checks the three places where they
 * leave a trace: the handler's table, the log and the list of raised events. A test scripts the
 * answer as JSON, adds the handler to an object and steps frames, because the start-up runs over
 * frames and not inside the call that adds it. The authored rows hold until a reload, which
 * rewrites them from the service or from their defaults. Lookups then read the table, so many
 * checks compare a stored text with its looked-up form. Settings changed in a test body need
 * another start() before the handler is added.
 */
#include <gtest/gtest.h>

#include "engine/wall_clock.h"
#include "services/fire_base_initializer.h"
#include "services/services_fixture.h"

using testing_support::ServicesFixture;
using Type = remoteData::Type;

namespace {

// Wrapped in an optional because a table slot may be empty; std::nullopt beside these entries
// makes such a slot. The blank default and the Bool type suit tests that only look values up.
std::optional<remoteData> entry(std::string key, std::string value, std::string defaultvalue = "",
                                Type type = Type::Bool) {
    return remoteData{std::move(key), std::move(value), std::move(defaultvalue), type};
}

class RemoteConfigHandlerTest : public ServicesFixture {
  protected:
    // The rows are set before start() so that handlers added later begin with them. The third
    // row's value, "authored", differs from its default, "true", which lets a test tell an
    // untouched table from one that fell back to defaults.
    RemoteConfigHandlerTest() {
        settings.services.remoteData = {
            platform::AuthoredRemoteEntry{"disable_all_ads", "false", "false",
                                          platform::RemoteEntryType::Bool},
            platform::AuthoredRemoteEntry{"level_complete_inter", "true", "true",
                                          platform::RemoteEntryType::Bool},
            platform::AuthoredRemoteEntry{"gameplay_inter", "authored", "true",
                                          platform::RemoteEntryType::Bool},
        };
        start();
    }
    // Makes a new object on each call, so two calls give two handlers. Pass a name when find()
    // must tell them apart. The reference is usable only until that object is destroyed.
    FirebaseRemoteConfigHandler& handler(const std::string& name = "RemoteConfig") {
        return make(name).add<FirebaseRemoteConfigHandler>();
    }
    // Steps until the start-up has fetched and the table reloaded, or gives up.
    void settle(int frames = 120) { stepFrames(frames); }
    // Use it on filled slots only: at() throws for an index past the end, but reading through an
    // empty optional is undefined.
    std::string value(const FirebaseRemoteConfigHandler& h, size_t i) { return h.RemoteData.at(i)->value; }
};

TEST_F(RemoteConfigHandlerTest, StartUpWaitsForTheCheckThenFetchesActivatesAndReloadsTheTable) {
    // One value is a JSON boolean and the other a string, and both must end as Bool text. The
    // third key is left out to reach the default path.
    serve(R"({"values": {"disable_all_ads": true, "level_complete_inter": "false"}})");
    make("Firebase").add<FireBaseInitializer>();
    auto& h = handler();
    EXPECT_EQ(FirebaseRemoteConfigHandler::Instance.get(), &h);
    // No frame has been stepped yet, so this reads the authored row.
    EXPECT_EQ(h.GetRemoteDataValueByString("disable_all_ads"), "false")
        << "authored values until the first reload";
    settle();
    EXPECT_TRUE(h.initialized);
    EXPECT_EQ(raised, std::vector<std::string>{"updated"});
    EXPECT_EQ(h.GetRemoteDataValueByString("disable_all_ads"), "true");
    // The table holds the rendered form, "True", while the lookup above lower-cases it to "true".
    // Code that reads the table directly must expect the capital.
    EXPECT_EQ(value(h, 0), "True");
    EXPECT_EQ(value(h, 1), "False");
    EXPECT_EQ(value(h, 2), "true") << "not on the server: its default";
    // Read back from the service after the fetch, since the time differs from run to run and is
    // part of an expected line.
    const std::string fetchTime = engine::WallClock::formatLocal(online().remoteConfig().info().fetchTime);
    const std::vector<std::string> sequence = {
        "FirebaseRemoteConfigHandler Awake called",
        "[Firebase] Initialized successfully.",
        "FirebaseRemoteConfigHandler Start called",
        "Fetching data...",
        "Fetch completed successfully!",
        "Firebase RemoteConfig initialized successfully.",
        "Remote data loaded and ready (last fetch time " + fetchTime + ").",
        "LoadManual_RemoteData Called",
        "Fetched value for key 'disable_all_ads': True (from server)",
        "Fetched value for key 'level_complete_inter': False (from server)",
        "Key 'gameplay_inter' does NOT exist on server \u2014 using default: true",
    };
    // logged() picks the given texts out of the log in log order and keeps repeats, so this
    // equality pins both the order of the steps and that each line came once.
    EXPECT_EQ(logged(sequence), sequence);
    EXPECT_EQ(errorCount(), 0);
}

TEST_F(RemoteConfigHandlerTest, TheDebugSwitchDropsProgressLinesButNotLookupErrors) {
    // The switch is static and so shared by all handlers. It goes off before the handler is added,
    // since Awake writes a line too.
    AdsController::DebugMode = false;
    serve(R"({"values": {"disable_all_ads": true}})");
    auto& h = handler();
    settle();
    EXPECT_EQ(h.GetRemoteDataValueByString("disable_all_ads"), "true");
    EXPECT_EQ(h.GetRemoteDataValueByString("no_such_flag"), "default");
    // Compares the whole log, so a single progress line left over from the start-up would fail
    // here.
    EXPECT_EQ(logTexts(),
              std::vector<std::string>{"GetRemoteDataValueByString: Key 'no_such_flag' not found."});
}

TEST_F(RemoteConfigHandlerTest, LookupsByKeyTrimLowerCaseAndFallBackToDefault) {
    auto& h = handler();
    // Two rows share the key "dup": the first is blank and the second is "true". The lookup stops
    // at the first match and returns "default", without trying the second. Those rows also stand
    // after the empty slot, so finding them shows that the slot is skipped. Values are lower-cased
    // but keys are not: "Case" is not found as "case".
    h.RemoteData = {entry("caps", " TRUE \t"), entry("one", "1"),    entry("yes", "yes"),
                    entry("on", "on"),         std::nullopt,         entry("dup", "  "),
                    entry("dup", "true"),      entry("Case", "true")};
    struct Case {
        std::string key;
        std::string result;
        std::string error;  // empty: none
    };
    const Case cases[] = {
        {"caps", "true", ""},
        {"one", "1", ""},
        {"yes", "yes", ""},
        {"on", "on", ""},
        {"dup", "default", "GetRemoteDataValueByString: Value for key 'dup' is empty. Returning default."},
        {"case", "default", "GetRemoteDataValueByString: Key 'case' not found."},
        {"missing", "default", "GetRemoteDataValueByString: Key 'missing' not found."},
        {"", "default", "GetRemoteDataValueByString: Key is null or empty."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("key \"" + c.key + "\"");
        // Cleared for each row because the errors are compared as a full list; an earlier row's
        // error would otherwise count here.
        log.clear();
        EXPECT_EQ(h.GetRemoteDataValueByString(c.key), c.result);
        EXPECT_EQ(log.texts(engine::LogLevel::Error),
                  c.error.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.error});
    }
    log.clear();
    // An empty table has its own message, distinct from a key that is not found, even though
    // "caps" was a good key a moment ago.
    h.RemoteData.clear();
    EXPECT_EQ(h.GetRemoteDataValueByString("caps"), "default");
    EXPECT_TRUE(log.contains("GetRemoteDataValueByString: RemoteData array is null or empty."));
}

TEST_F(RemoteConfigHandlerTest, LookupsByIndexNameTheIndexAndTheLastValidOne) {
    auto& h = handler();
    // Five slots make 0 to 4 the valid range, so -1 and 5 test both edges. The empty slot counts
    // towards the range and has its own message when asked for.
    h.RemoteData = {entry("a", " On "), entry("b", ""), std::nullopt, entry("d", "x"), entry("e", "y")};
    struct Case {
        int index;
        std::string result;
        std::string error;
    };
    const Case cases[] = {
        {0, "on", ""},
        {-1, "default", "GetRemoteDataValueByIndex: Index -1 out of range (0 to 4)."},
        {5, "default", "GetRemoteDataValueByIndex: Index 5 out of range (0 to 4)."},
        {1, "default", "GetRemoteDataValueByIndex: Value at index 1 is empty. Returning default."},
        {2, "default", "GetRemoteDataValueByIndex: RemoteData[2] is null."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        log.clear();
        EXPECT_EQ(h.GetRemoteDataValueByIndex(c.index), c.result);
        EXPECT_EQ(log.texts(engine::LogLevel::Error),
                  c.error.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.error});
    }
    h.RemoteData.clear();
    log.clear();
    EXPECT_EQ(h.GetRemoteDataValueByIndex(0), "default");
    EXPECT_TRUE(log.contains("GetRemoteDataValueByIndex: RemoteData array is null or empty."));
}

TEST_F(RemoteConfigHandlerTest, ServiceValuesRenderByTheEntrysType) {
    struct Case {
        std::string text;
        Type type;
        std::string rendered;
        std::string lookup;  // what a flag read of the rendered text gives
    };
    // Rendering and lookup are separate steps. The number "5.0" is stored as "5", while " Mixed
    // Case " is stored untouched and is trimmed and lower-cased only when looked up. Text that
    // does not fit its type, such as "maybe" for a Bool, renders as empty, and the lookup turns
    // that into "default". A type value with no renderer ends the same way.
    const Case cases[] = {
        {"true", Type::Bool, "True", "true"},
        {"0", Type::Bool, "False", "false"},
        {"1", Type::Number, "1", "1"},
        {"5.0", Type::Number, "5", "5"},
        {"0.25", Type::Number, "0.25", "0.25"},
        {" Mixed Case ", Type::String, " Mixed Case ", "mixed case"},
        {"maybe", Type::Bool, "", "default"},
        {"lots", Type::Number, "", "default"},
        {"x", static_cast<Type>(7), "", "default"},
    };
    auto& h = handler();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string rendered = FirebaseRemoteConfigHandler::GetValueByType(
            platform::RemoteValue(c.text, platform::ValueSource::Remote), c.type);
        EXPECT_EQ(rendered, c.rendered);
        // Puts the rendered text back through the table, so the lookup sees what a reload would
        // have stored.
        h.RemoteData = {entry("k", rendered)};
        EXPECT_EQ(h.GetRemoteDataValueByString("k"), c.lookup);
    }
}

TEST_F(RemoteConfigHandlerTest, APendingFetchLeavesTheAuthoredTableAndRaisesNothing) {
    serve(R"({"values": {"disable_all_ads": true}, "fetch": {"status": "Pending"}})");
    auto& h = handler();
    settle();
    EXPECT_TRUE(log.contains("Latest Fetch call still pending"));
    EXPECT_TRUE(raised.empty());
    // The served value was true, so "false" here and "authored" in the third row show that no
    // reload touched the table. A reload would have put the default, "true", in the third row.
    EXPECT_EQ(value(h, 0), "false");
    EXPECT_EQ(value(h, 2), "authored");
    EXPECT_FALSE(log.contains("LoadManual_RemoteData Called"));
}

TEST_F(RemoteConfigHandlerTest, AFailedFetchRaisesFailedThenUpdatedAndKeepsOnlyActivatedRemoteValues) {
    // The clock is fixed so that the throttle's end can be written out: 08:30:00 plus 3600 seconds
    // is 09:30:00.
    engine.wallClock().setFixed(*engine::WallClock::parseLocal("2025-06-01 08:30:00"));
    // The list answers fetches in turn: the empty object lets the first one succeed, and the
    // second one fails as throttled.
    serve(R"({"values": {"disable_all_ads": true},
              "fetch": [{}, {"status": "Failure", "failureReason": "Throttled", "throttleSeconds": 3600}]})");
    auto& h = handler();
    settle();
    ASSERT_EQ(value(h, 0), "True");
    // Drops the first start-up's "updated", so the list below holds only what the second one
    // raised.
    raised.clear();
    log.clear();

    // Added after the first reload and absent from the server, so only the next reload can change
    // "authored" to its default, "false". It lands at index 3.
    h.RemoteData.push_back(entry("level_fail_inter", "authored", "false"));
    // A later handler runs a start-up of its own; its fetch is throttled, and
    // every enabled handler reloads.
    handler("Later");
    settle();
    // A failed fetch still raises "updated" after "failed", and that event makes the tables
    // reload. With two handlers listening, the reload line appears twice below.
    EXPECT_EQ(raised, (std::vector<std::string>{"failed", "updated"}));
    EXPECT_EQ(
        logged({"Fetch encountered an error.", "Fetch throttled until 2025-06-01 09:30:00",
                "LoadManual_RemoteData Called"}),
        (std::vector<std::string>{"Fetch encountered an error.", "Fetch throttled until 2025-06-01 09:30:00",
                                  "LoadManual_RemoteData Called", "LoadManual_RemoteData Called"}));
    EXPECT_EQ(value(h, 0), "True") << "activated before the failure: still the server's";
    EXPECT_EQ(value(h, 3), "false");
    EXPECT_TRUE(log.contains("Key 'level_fail_inter' does NOT exist on server \u2014 using default: false"));
}

TEST_F(RemoteConfigHandlerTest, FailuresAndCancellationsEachLogTheirOwnLine) {
    struct Case {
        std::string fetch;
        std::vector<std::string> lines;
        std::vector<std::string> raised;
    };
    // A failure raises both events, while a cancelled fetch that is still pending raises neither.
    // The cancelled row also logs two lines, since the cancellation and the pending status are
    // reported separately.
    const Case cases[] = {
        {R"({"status": "Failure", "failureReason": "Error"})",
         {"Fetch encountered an error.", "Fetch failed for unknown reason"},
         {"failed", "updated"}},
        {R"({"status": "Pending", "canceled": true})",
         {"Fetch canceled.", "Latest Fetch call still pending"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fetch);
        serve(R"({"values": {}, "fetch": )" + c.fetch + "}");
        start();
        raised.clear();
        log.clear();
        // The JSON text serves only as a distinct object name for the row.
        auto& h = handler(c.fetch);
        settle();
        EXPECT_EQ(logged({"Fetch canceled.", "Fetch encountered an error.", "Fetch completed successfully!",
                          "Fetch failed for unknown reason", "Latest Fetch call still pending"}),
                  c.lines);
        EXPECT_EQ(raised, c.raised);
        // The flag is true in both rows, so it tells that the fetch call ended, not that any
        // values arrived.
        EXPECT_TRUE(h.initialized) << "the start-up completed its fetch";
        // The handler goes before the next row begins, with one frame for the removal to take
        // effect. One left behind would still be listening and could add its lines to the next
        // row's log.
        h.object().destroy();
        stepFrames(1);
    }
}

TEST_F(RemoteConfigHandlerTest, ASecondInitialisationAfterACompletedOneDoesNothing) {
    serve(R"({"values": {"disable_all_ads": true}})");
    auto& h = handler();
    settle();
    ASSERT_TRUE(h.initialized);
    log.clear();
    raised.clear();
    // Neither call may start anything once the flag is set, and the new default passed here causes
    // no further fetch.
    h.InitializeFirebase_RemoteConfig({{"x", "1"}});
    h.CheckInitilization();
    settle();
    EXPECT_TRUE(logTexts().empty());
    EXPECT_TRUE(raised.empty());
    // The transcript was not cleared with the log, so it covers the whole test, and the one
    // request found is the first start-up's.
    EXPECT_EQ(
        std::count_if(engine.transcript().lines().begin(), engine.transcript().lines().end(),
                      [](const std::string& l) { return l.find("fetch requested") != std::string::npos; }),
        1);
}

TEST_F(RemoteConfigHandlerTest, AStartUpOnAnUnusablePlatformLoadsEveryDefault) {
    settings.services.dependencyStatus = platform::DependencyStatus::UnavailableOther;
    // The constructor has already started the fixture with the old settings, so the changed status
    // needs a new start().
    start();
    serve(R"({"values": {"disable_all_ads": true}})");
    make("Firebase").add<FireBaseInitializer>();
    auto& h = handler();
    settle();
    EXPECT_FALSE(h.initialized);
    EXPECT_TRUE(raised.empty());
    // The default replaces "authored" even though nothing was fetched and the flag stays false. No
    // "updated" event is raised for this load.
    EXPECT_EQ(value(h, 2), "true");
    // The failure line comes last, after the defaults are in the table.
    EXPECT_EQ(logged({"LoadManual_RemoteData Called", "Fetched value for key gameplay_inter: true",
                      "Remote Config Init Failed: The online services are not available on this device "
                      "(dependency status UnavailableOther) So loading manual"}),
              (std::vector<std::string>{
                  "LoadManual_RemoteData Called", "Fetched value for key gameplay_inter: true",
                  "Remote Config Init Failed: The online services are not available on this "
                  "device (dependency status UnavailableOther) So loading manual"}));
}

TEST_F(RemoteConfigHandlerTest, ACheckThatThrewStopsTheStartUpBeforeAnyFetch) {
    // Unlike an unavailable status, an error thrown by the check ends the routine itself. Not even
    // the defaults are loaded, so the third row keeps "authored" below.
    settings.services.dependencyCheckError = "store services crashed";
    start();
    serve(R"({"values": {"disable_all_ads": true}})");
    make("Firebase").add<FireBaseInitializer>();
    auto& h = handler();
    settle();
    EXPECT_TRUE(log.contains("A timed routine stopped on an error: store services crashed"));
    EXPECT_FALSE(log.contains("FirebaseRemoteConfigHandler Start called"));
    EXPECT_FALSE(engine.transcript().contains("fetch requested"));
    EXPECT_EQ(value(h, 2), "authored");
}

TEST_F(RemoteConfigHandlerTest, AddOrUpdateKeyReturnsAKnownValueOrRegistersTheDefaultAndFetches) {
    serve(R"({"values": {"Max_Interstitial_ANDROID_1": "served-id"}})");
    auto& h = handler();
    settle();
    log.clear();
    // This key has no row in the table, so the answer comes from the service's own values and both
    // arguments are ignored.
    EXPECT_EQ(h.AddOrUpdateKey("Max_Interstitial_ANDROID_1", "authored-id", "authored-id"), "served-id");
    EXPECT_TRUE(log.contains("Already have this key: Max_Interstitial_ANDROID_1"));

    // For an unknown key the second argument comes back at once, while the third is registered
    // with the service over the next frames. The same call therefore gives "authored" now and
    // "fallback" after them.
    EXPECT_EQ(h.AddOrUpdateKey("Max_Rewarded_ANDROID_1", "authored", "fallback"), "authored");
    EXPECT_FALSE(log.contains("Key added to Remote Config: Max_Rewarded_ANDROID_1")) << "not inside the call";
    stepFrames(10);
    EXPECT_TRUE(log.contains("Key added to Remote Config: Max_Rewarded_ANDROID_1"));
    EXPECT_EQ(online().remoteConfig().getValue("Max_Rewarded_ANDROID_1").text(), "fallback");
    EXPECT_EQ(online().remoteConfig().getValue("Max_Rewarded_ANDROID_1").source(),
              platform::ValueSource::Default);
    EXPECT_EQ(h.AddOrUpdateKey("Max_Rewarded_ANDROID_1", "authored", "fallback"), "fallback");
}

TEST_F(RemoteConfigHandlerTest, KeysOnlyInTheServiceDefaultsTakeTheEntrysOwnDefault) {
    serve(R"({"values": {}})");
    auto& h = handler();
    // Filled in before the first frame, so that the start-up can pass it on to the service as
    // defaults. It says "false" and the row's own default says "true", which shows which of the
    // two wins.
    h.dict = {{"gameplay_inter", "false"}};
    settle();
    EXPECT_EQ(value(h, 2), "true");
    EXPECT_TRUE(log.contains("Key 'gameplay_inter' found only in defaults \u2014 using default: true"));
}

TEST_F(RemoteConfigHandlerTest, TheFirstHandlerKeepsTheInstanceAndSurvivesSceneLoads) {
    serve(R"({"values": {}})");
    auto& first = handler("First");
    // A later handler neither takes over Instance nor is removed, so code that goes through
    // Instance reaches the first one only.
    handler("Second");
    stepFrames(1);
    EXPECT_EQ(FirebaseRemoteConfigHandler::Instance.get(), &first);
    loadLayout(R"({"objects": [{"name": "Menu"}]})", "Menu");
    stepFrames(1);
    EXPECT_TRUE(find("First"));
    EXPECT_TRUE(find("Second")) << "a later handler stays too";
    EXPECT_EQ(FirebaseRemoteConfigHandler::Instance.get(), &first);

    // Sits under a parent, so it belongs to the current scene and goes when the next one is
    // loaded.
    auto& child = make("Parent").createChild("Nested").add<FirebaseRemoteConfigHandler>();
    (void)child;
    stepFrames(1);
    loadLayout(R"({"objects": []})", "Next");
    stepFrames(1);
    EXPECT_FALSE(find("Nested")) << "only a top object of its scene is kept across loads";
}

TEST_F(RemoteConfigHandlerTest, AHiddenHandlerStopsHearingUpdates) {
    serve(R"({"values": {"disable_all_ads": true}})");
    auto& h = handler();
    h.object().hide();
    // Hidden before any frame runs, and given a single row that differs from the served value, so
    // a reload would show.
    h.RemoteData = {entry("disable_all_ads", "false")};
    // The test drives the service itself here. The fetch needs frames to finish, and its values
    // can be read only after the activation that follows.
    online().remoteConfig().fetchAsync(std::chrono::seconds(0));
    stepFrames(5);
    online().remoteConfig().activateAsync();
    stepFrames(1);
    // A static call that reaches the handlers listening at that moment. The hidden one misses it
    // and keeps "false"; once shown, it hears the next call and takes "True".
    FirebaseRemoteConfigHandler::RemoteConfigUpdated();
    EXPECT_EQ(value(h, 0), "false");
    h.object().show();
    FirebaseRemoteConfigHandler::RemoteConfigUpdated();
    EXPECT_EQ(value(h, 0), "True");
}

}  // namespace
