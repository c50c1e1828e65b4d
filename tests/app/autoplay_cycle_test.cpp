// A game that starts level after level through the autoplay (a soak, or the
// monkey) must not gather a new set of services and ads on every start.

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/session.h"
#include "engine/scene_manager.h"
#include "kit/autoplay_level.h"
#include "support/temp_folder.h"

using testing_support::TempFolder;

namespace {

// Counts matching lines from index `from` on. A line that holds `part` twice still counts once.
int countLines(const engine::Transcript& transcript, std::string_view part, size_t from) {
    int n = 0;
    const auto& lines = transcript.lines();
    for (size_t i = from; i < lines.size(); ++i) n += lines[i].find(part) != std::string::npos;
    return n;
}

int persistentObjects(engine::Engine& engine) {
    int n = 0;
    engine.scenes().persistent().forEachObject([&](engine::GameObject&) {
        ++n;
        // Returning true keeps the walk going, so the count covers the whole persistent scene.
        return true;
    });
    return n;
}

TEST(AutoplayCycles, EachStartAsksTheMediationSdkToStartNoMoreOftenThanTheFirst) {
    TempFolder data;
    TempFolder config;
    // Set before the session is built, so that settings are looked for in the temporary folder and
    // not in the user's own.
    setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    app::Options options;
    options.headless = true;
    options.dataDir = data.path();
    app::GameSession session(options);
    engine::Engine& engine = session.engine();
    const kit::AutoplayMode* route = kit::AutoplayModes::find("route");
    ASSERT_NE(route, nullptr);

    std::vector<int> startRequests;
    std::vector<int> kept;
    for (int cycle = 0; cycle < 4; ++cycle) {
        // The transcript keeps growing over the cycles, so each cycle counts only from the length
        // it had at its start.
        const size_t from = engine.transcript().lines().size();
        ASSERT_TRUE(route->start(0));
        engine.run(4, 30);
        startRequests.push_back(countLines(engine.transcript(), " ads start requested", from));
        kept.push_back(persistentObjects(engine));
    }
    // Without this, a run that never asked for the SDK would give 0 in every cycle and pass the
    // comparisons below.
    EXPECT_GE(startRequests[0], 1) << "the first start starts the SDK";
    for (int cycle = 1; cycle < 4; ++cycle) {
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        // At most, not equal: a service that survives from the first cycle need not ask again, so
        // a later count may be lower.
        EXPECT_LE(startRequests[cycle], startRequests[0]);
        EXPECT_EQ(kept[cycle], kept[0]) << "the objects that outlive their scene are not made again";
    }
}

}  // namespace
