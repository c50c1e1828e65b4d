/*
 * Runs the remote configuration service against a server file that the tests write themselves,
 * which holds the values to serve and the outcome of the fetches. A test normally writes the file
 * with serve(), runs a fetch frame by frame until its task ends and then looks at the task, the
 * service's info and the log. Fetched values take effect only after a separate activation. Times
 * of throttling come from the engine's wall clock, which the tests fix and advance by hand.
 * Changes to the settings need a start() before they count.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "engine/wall_clock.h"
#include "services/services_fixture.h"

using platform::FetchFailureReason;
using platform::LastFetchStatus;
using platform::ValueSource;
using testing_support::ServicesFixture;

namespace {

class RemoteConfigServiceTest : public ServicesFixture {
  protected:
    // Goes through online() on each call and keeps no reference, so a test may call start()
    // between two uses.
    platform::RemoteConfigService& service() { return online().remoteConfig(); }
    // Runs one fetch to its end; returns its task.
    platform::Task<> fetch(int maxFrames = 200) {
        auto task = service().fetchAsync(std::chrono::seconds(0));
        // The limit keeps a task that does not end from hanging the test: it is returned
        // unfinished, and the caller's check of its status fails.
        for (int i = 0; i < maxFrames && !task.isDone(); ++i) stepFrames(1);
        return task;
    }
};

TEST_F(RemoteConfigServiceTest, FetchOutcomesComeFromTheServerFile) {
    // A fixed time makes the end of throttling exact: 90 seconds after 10:00:00 is 10:01:30.
    engine.wallClock().setFixed(*engine::WallClock::parseLocal("2025-03-04 10:00:00"));
    struct Case {
        std::string fetch;
        platform::TaskStatus task;
        LastFetchStatus status;
        // Compared only when the status is Failure; in the other rows it merely fills the field.
        FetchFailureReason reason;
    };
    // Task and status are separate results. A pending fetch still completes its task, and a
    // cancelled one leaves the status the file gives, here Success, while the task ends as
    // Canceled.
    const Case cases[] = {
        {R"({"status": "Success"})", platform::TaskStatus::Completed, LastFetchStatus::Success,
         FetchFailureReason::Error},
        {R"({"status": "Pending"})", platform::TaskStatus::Completed, LastFetchStatus::Pending,
         FetchFailureReason::Error},
        {R"({"status": "Failure", "failureReason": "Error"})", platform::TaskStatus::Faulted,
         LastFetchStatus::Failure, FetchFailureReason::Error},
        {R"({"status": "Failure", "failureReason": "Throttled", "throttleSeconds": 90})",
         platform::TaskStatus::Faulted, LastFetchStatus::Failure, FetchFailureReason::Throttled},
        {R"({"status": "Success", "canceled": true})", platform::TaskStatus::Canceled,
         LastFetchStatus::Success, FetchFailureReason::Error},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fetch);
        // Needed in each round: the clock stands still, so the throttling of the fourth row would
        // otherwise still shut out the fetch of the fifth.
        start();
        serve(R"({"values": {"flag": true}, "fetch": )" + c.fetch + "}");
        auto task = fetch();
        EXPECT_EQ(task.status(), c.task);
        EXPECT_EQ(service().info().lastFetchStatus, c.status);
        if (c.status == LastFetchStatus::Failure) {
            EXPECT_EQ(service().info().lastFetchFailureReason, c.reason);
        }
        if (c.reason == FetchFailureReason::Throttled) {
            EXPECT_EQ(engine::WallClock::formatLocal(service().info().throttledEndTime),
                      "2025-03-04 10:01:30");
        }
    }
}

TEST_F(RemoteConfigServiceTest, AFetchTakesTheServersLatencyAndEachFetchTakesTheNextOutcome) {
    // The first outcome names only its latency, and the fetch succeeds, so a missing status means
    // success.
    serve(R"({"values": {}, "fetch": [{"latencyFrames": 5}, {"status": "Pending", "latencyFrames": 1}]})");
    auto first = service().fetchAsync(std::chrono::seconds(0));
    // One frame short of the latency of 5; the next frame ends the task.
    stepFrames(4);
    EXPECT_FALSE(first.isDone());
    stepFrames(1);
    EXPECT_TRUE(first.succeeded());
    for (int i = 0; i < 2; ++i) {  // the last outcome repeats
        auto next = service().fetchAsync(std::chrono::seconds(0));
        stepFrames(1);
        EXPECT_TRUE(next.isDone());
        EXPECT_EQ(service().info().lastFetchStatus, LastFetchStatus::Pending);
    }
}

TEST_F(RemoteConfigServiceTest, ActivatedValuesAreRemoteDefaultsAreDefaultAndOthersStatic) {
    serve(R"({"values": {"flag": true, "count": 3, "ratio": 0.25, "name": "blue"}})");
    // Defaults are given as text. "flag" is in the server file too, to show which of the two wins
    // before and after activation.
    service().setDefaultsAsync({{"flag", "false"}, {"only_default", "x"}});
    ASSERT_TRUE(fetch().succeeded());
    EXPECT_EQ(service().getValue("flag").source(), ValueSource::Default) << "fetched but not yet activated";
    auto activation = service().activateAsync();
    stepFrames(1);
    // True means that fetched values were waiting and are now in use. The second activation
    // further down finds none and gives false, without being a failure.
    EXPECT_TRUE(activation.result());

    EXPECT_EQ(service().getValue("flag").text(), "true");
    EXPECT_EQ(service().getValue("flag").source(), ValueSource::Remote);
    // Numbers in the file become text without added digits: 3 stays "3" and does not turn into
    // "3.0".
    EXPECT_EQ(service().getValue("count").text(), "3");
    EXPECT_EQ(service().getValue("ratio").text(), "0.25");
    EXPECT_EQ(service().getValue("only_default").source(), ValueSource::Default);
    // An unknown key is not an error. It yields an empty text whose source tells it apart from a
    // value that was really set to empty.
    EXPECT_EQ(service().getValue("nothing").source(), ValueSource::Static);
    EXPECT_EQ(service().getValue("nothing").text(), "");
    // Remote and default keys merged and sorted; "flag" occurs in both but is listed once.
    EXPECT_EQ(service().keys(), (std::vector<std::string>{"count", "flag", "name", "only_default", "ratio"}));

    auto again = service().activateAsync();
    stepFrames(1);
    EXPECT_FALSE(again.result()) << "nothing new to activate";
}

TEST_F(RemoteConfigServiceTest, ValuesReadAsNumbersAndBooleansOnlyWhenTheyConvert) {
    struct Case {
        std::string text;
        std::optional<double> number;
        std::optional<bool> flag;
    };
    // The two readings are independent: "1" is both a number and true, "TRUE" is only a flag, "
    // 2.5 " is only a number despite its spaces. An empty text counts as false but not as 0, and
    // 1e999 is refused because it is beyond the range of a double.
    const Case cases[] = {
        {"1", 1.0, true},
        {"0", 0.0, false},
        {"TRUE", std::nullopt, true},
        {"off", std::nullopt, false},
        {"", std::nullopt, false},
        {" 2.5 ", 2.5, std::nullopt},
        {"maybe", std::nullopt, std::nullopt},
        {"1e999", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        platform::RemoteValue v(c.text, ValueSource::Remote);
        EXPECT_EQ(v.asNumber(), c.number);
        EXPECT_EQ(v.asBool(), c.flag);
    }
}

TEST_F(RemoteConfigServiceTest, AThrottledFetchKeepsFetchingShutUntilItsEndTime) {
    engine.wallClock().setFixed(*engine::WallClock::parseLocal("2025-03-04 10:00:00"));
    serve(R"({"fetch": [{"status": "Failure", "failureReason": "Throttled", "throttleSeconds": 600}, {}]})");
    fetch();
    // Not JSON on purpose: reading it would log an error. The count of zero errors below therefore
    // proves that the shut fetch did not touch the file.
    serve("this file is not read while fetching is shut");
    log.clear();
    auto shut = fetch();
    EXPECT_TRUE(shut.isFaulted());
    EXPECT_EQ(service().info().lastFetchFailureReason, FetchFailureReason::Throttled);
    // Still 600 seconds after the first fetch; the refused attempt does not push the end further
    // back.
    EXPECT_EQ(engine::WallClock::formatLocal(service().info().throttledEndTime), "2025-03-04 10:10:00");
    EXPECT_EQ(errorCount(), 0);

    // The place in the list of outcomes is kept when the file is rewritten. The first fetch used
    // up the throttled entry, so the next one takes the empty entry, which means success.
    serve(R"({"values": {"a": 1}, "fetch": [{"status": "Failure", "failureReason": "Throttled"}, {}]})");
    // One second past the 600, so the end time lies behind the clock.
    engine.wallClock().advance(std::chrono::seconds(601));
    EXPECT_TRUE(fetch().succeeded());
}

TEST_F(RemoteConfigServiceTest, ABrokenServerFileOrNoNetworkFailsTheFetchWithAnError) {
    const std::string file = (folder.path() / "server.json").string();
    struct Case {
        std::string text;
        std::string line;
    };
    // The first text breaks off and cannot be parsed; the second is valid JSON but not an object.
    // They are reported with different lines.
    const Case cases[] = {
        {"{\"values\": ", "Remote configuration server file \"" + file + "\" is not valid JSON ("},
        {"[]",
         "Remote configuration server file \"" + file + "\" must hold one JSON object; the fetch fails"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        log.clear();
        serve(c.text);
        EXPECT_TRUE(fetch().isFaulted());
        EXPECT_EQ(service().info().lastFetchFailureReason, FetchFailureReason::Error);
        ASSERT_EQ(errorCount(), 1);
        // rfind() from position 0 can match only at the very start, so this checks a prefix; the
        // parser's reason after the bracket is left open.
        EXPECT_EQ(log.texts(engine::LogLevel::Error)[0].rfind(c.line, 0), 0u)
            << log.texts(engine::LogLevel::Error)[0];
    }

    log.clear();
    settings.services.remoteServerFile = folder.path() / "missing.json";
    start();
    EXPECT_TRUE(fetch().isFaulted());
    EXPECT_TRUE(log.contains("Remote configuration server file \"" +
                             (folder.path() / "missing.json").string() +
                             "\" cannot be read; the fetch fails"));

    log.clear();
    // The file is good again, so the missing network is the only thing left that can make this
    // fetch fail.
    serve(R"({"values": {"a": 1}})");
    settings.services.remoteServerFile = folder.path() / "server.json";
    start();
    engine.device().overrideReachability(engine::Reachability::NotReachable);
    EXPECT_TRUE(fetch().isFaulted());
    EXPECT_EQ(errorCount(), 0) << "being offline is an outcome, not a fault of the game";
}

TEST_F(RemoteConfigServiceTest, BadKeysOfTheServerFileAreNamedAndTheRestIsServed) {
    const std::string file =
        "Remote configuration server file \"" + (folder.path() / "server.json").string() + "\": ";
    // One fault of each kind: a list as a value, an unknown status, and unknown keys inside
    // "fetch" and at the top. None of them spoils the fetch, because the bad status falls back to
    // the default.
    serve(
        R"({"values": {"good": "yes", "bad": [1]}, "fetch": {"status": "Sometimes", "latency": 3}, "extra": 1})");
    ASSERT_TRUE(fetch().succeeded());
    // Compared as a whole list, so the order of the complaints and the absence of others are
    // checked too.
    EXPECT_EQ(log.texts(engine::LogLevel::Error),
              (std::vector<std::string>{
                  file + "\"values.bad\" should be a text, a number or true or false; it is left out",
                  file + "\"fetch.status\" should be one of Success, Failure, Pending; the default is used",
                  file + "unknown key \"fetch.latency\"; it is ignored",
                  file + "unknown key \"extra\"; it is ignored",
              }));
    service().activateAsync();
    stepFrames(1);
    // The bad value is left out altogether and does not appear as an empty one.
    EXPECT_EQ(service().keys(), std::vector<std::string>{"good"});
}

TEST_F(RemoteConfigServiceTest, TheServiceRefusesWorkOnceTheDependencyCheckFoundItUnusable) {
    // Set before start(), which makes the services from these settings.
    settings.services.dependencyStatus = platform::DependencyStatus::UnavailableUpdating;
    start();
    serve(R"({"values": {"a": 1}})");
    auto check = online().dependencies().checkAndFixDependenciesAsync();
    // Waits for the check to end, since the refusal rests on its result.
    stepFrames(3);
    ASSERT_EQ(check.result(), platform::DependencyStatus::UnavailableUpdating);
    auto defaults = service().setDefaultsAsync({{"a", "0"}});
    auto fetched = fetch();
    // fetch() steps no frame at all when its task is already over, so this frame gives the
    // defaults task its chance to end as well.
    stepFrames(1);
    EXPECT_TRUE(defaults.isFaulted());
    EXPECT_TRUE(fetched.isFaulted());
    // The message names the status found by the check, so a log shows why the services are shut.
    EXPECT_EQ(fetched.error(),
              "The online services are not available on this device (dependency status UnavailableUpdating)");
}

}  // namespace
