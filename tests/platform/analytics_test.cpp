/*
 * Logs events through the analytics object and reads the resulting files back as JSON, one object
 * per line. Three things are covered: what is recorded while collection is on, what happens when
 * the file cannot be written, and how full files are rotated. Each test has its own temporary
 * folder, and later objects opened on the same folder stand for later runs of the program. The
 * engine's transcript is checked alongside, since events reach it even when the file does not get
 * them.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/analytics.h"
#include "support/engine_fixture.h"
#include "support/temp_folder.h"

using testing_support::EngineFixture;
using testing_support::TempFolder;

namespace {

// A line that is not valid JSON makes the parser throw, which fails the calling test. A file that
// cannot be opened gives an empty list.
std::vector<nlohmann::json> readLines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

using AnalyticsTest = EngineFixture;

TEST_F(AnalyticsTest, EventsWhileCollectionIsOnAreAppendedAsJsonLinesWithTheirParametersInOrder) {
    TempFolder data;
    platform::Analytics analytics(data.path());
    analytics.logEvent("before_collection");
    analytics.setAnalyticsCollectionEnabled(true);
    analytics.logEvent("plain");
    analytics.logEvent("one", "where", "garage");
    // The names are deliberately out of alphabetical order. The file keeps parameters as an array
    // of name and value pairs, because a plain nlohmann::json object would sort them by key and
    // lose the order.
    analytics.logEvent("mixed", {{"b", std::string("text")}, {"a", 0.5}});

    auto lines = readLines(data.path() / "analytics.jsonl");
    // Four events were logged, but the one sent before collection was on leaves no line.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["event"], "plain");
    EXPECT_TRUE(lines[0]["parameters"].empty());
    EXPECT_EQ(lines[1]["parameters"], nlohmann::json::parse(R"([{"name": "where", "value": "garage"}])"));
    EXPECT_EQ(lines[2]["parameters"],
              nlohmann::json::parse(R"([{"name": "b", "value": "text"}, {"name": "a", "value": 0.5}])"));
    EXPECT_TRUE(lines[2].contains("time"));
    EXPECT_TRUE(lines[2].contains("wallClock"));

    EXPECT_TRUE(
        engine.transcript().contains("analytics event before_collection (not recorded: collection is off)"));
    EXPECT_TRUE(engine.transcript().contains("analytics event mixed b=\"text\" a=0.5"));

    // A second run appends to the same file.
    platform::Analytics later(data.path());
    // Collection is switched on for each object. The three earlier lines plus this event make the
    // four expected below.
    later.setAnalyticsCollectionEnabled(true);
    later.logEvent("next_run");
    EXPECT_EQ(readLines(data.path() / "analytics.jsonl").size(), 4u);
}

TEST_F(AnalyticsTest, AnUnwritableFileIsOneLineAndEventsStillReachTheTranscript) {
    TempFolder data;
    std::filesystem::create_directory(data.path() / "analytics.jsonl");  // a folder where the file should be
    platform::Analytics analytics(data.path());
    analytics.setAnalyticsCollectionEnabled(true);
    analytics.logEvent("first");
    analytics.logEvent("second");
    // The whole list is compared, so a second error line for the second event would fail the test.
    EXPECT_EQ(log.texts(engine::LogLevel::Error),
              std::vector<std::string>{"Analytics events cannot be written to \"" +
                                       (data.path() / "analytics.jsonl").string() +
                                       "\"; they are kept in the transcript only"});
    EXPECT_TRUE(engine.transcript().contains("analytics event second"));
}

TEST_F(AnalyticsTest, AFullFileIsMovedAsideKeepingAFewOlderFilesAndTheNewestEventsInOrder) {
    TempFolder data;
    auto file = [&](const std::string& name) { return data.path() / name; };
    int sent = 0;
    for (int run = 0; run < 2; ++run) {  // a later run goes on from the size the file has
        platform::Analytics analytics(data.path());
        // Allows 1000 bytes per file and two older files beside the current one, which is why a
        // file numbered 3 must not appear.
        analytics.setRotation(1000, 2);
        analytics.setAnalyticsCollectionEnabled(true);
        // The counter runs on across both runs, so the names go from event_0 to event_79 and show
        // the overall order.
        for (int i = 0; i < 40; ++i) analytics.logEvent("event_" + std::to_string(sent++));
    }
    EXPECT_FALSE(std::filesystem::exists(file("analytics.3.jsonl")));
    std::vector<int> kept;
    // Listed from oldest to newest, so the numbers read from the three files should form one
    // unbroken rising sequence.
    for (const char* name : {"analytics.2.jsonl", "analytics.1.jsonl", "analytics.jsonl"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(std::filesystem::exists(file(name)));
        EXPECT_LE(std::filesystem::file_size(file(name)), 1000u);
        // The prefix "event_" is six characters long, so cutting it from "event_79" leaves 79.
        for (const auto& line : readLines(file(name)))
            kept.push_back(std::stoi(line["event"].get<std::string>().substr(6)));
    }
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(kept.back(), sent - 1) << "the newest event is in the current file";
    for (size_t i = 1; i < kept.size(); ++i)
        EXPECT_EQ(kept[i], kept[i - 1] + 1) << "nothing lost between files";
}

}  // namespace
