#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/widgets.h"

namespace testing_support {

// A running engine with an in-memory store and a log capture, for tests
// that drive game code: make objects or load a layout, step time, press
// buttons, call operations, read the log.
class EngineFixture : public ::testing::Test {
  protected:
    EngineFixture();
    explicit EngineFixture(engine::EngineOptions options);

    engine::GameObject& make(std::string name) {
        return engine.scenes().active().createObject(std::move(name));
    }
    void loadLayout(const std::string& json, std::string sceneName = "Fixture");
    void stepSeconds(double seconds, double fps = 60) { engine.run(seconds, fps); }
    void stepFrames(int frames, double fps = 60);
    // Presses the shown, interactable button of that object name (or bound
    // to that operation); false when there is none.
    bool press(std::string_view name);
    bool call(std::string_view typeName, std::string_view operation, const engine::OpArg& arg = {});
    // A load that game code asked for outside a frame happens here.
    void applyPendingLoads();
    engine::Ref<engine::GameObject> find(std::string_view name, bool includeInactive = true);

    int errorCount() const { return static_cast<int>(log.texts(engine::LogLevel::Error).size()); }

    engine::LogCapture log;
    engine::Engine engine;
};

}  // namespace testing_support
