#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/analytics.h"
#include "support/engine_fixture.h"
#include "support/temp_folder.h"

using testing_support::EngineFixture;
using testing_support::TempFolder;

namespace {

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
    analytics.logEvent("mixed", {{"b", std::string("text")}, {"a", 0.5}});

    auto lines = readLines(data.path() / "analytics.jsonl");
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
    EXPECT_EQ(log.texts(engine::LogLevel::Error),
              std::vector<std::string>{"Analytics events cannot be written to \"" +
                                       (data.path() / "analytics.jsonl").string() +
                                       "\"; they are kept in the transcript only"});
    EXPECT_TRUE(engine.transcript().contains("analytics event second"));
}

}  // namespace
