#pragma once

#include <memory>
#include <string>

#include "engine/material.h"
#include "presentation/presentation_components.h"
#include "support/engine_fixture.h"

namespace testing_support {

// A running engine on the game's own assets (so the blend material is the
// one the game ships), with three test skies in its material library.
class PresentationFixture : public EngineFixture {
  protected:
    PresentationFixture() : EngineFixture(assetOptions()) {
        presentation::registerPresentationComponents();
        for (const char* name : {"Test/Day", "Test/Rain", "Test/Night"}) {
            auto sky = std::make_shared<engine::Material>(name);
            sky->setTexture("_Tex", std::string(name) + " cube");
            sky->setColor("_Tint", {0.5f, 0.5f, 0.5f, 1});
            sky->setFloat("_Exposure", 1);
            engine.render().materials.add(sky);
        }
    }

    std::shared_ptr<engine::Material> material(const std::string& name) {
        return engine.render().materials.find(name);
    }
    std::shared_ptr<engine::Material> sky() { return engine.render().skybox; }

    static engine::EngineOptions assetOptions() {
        engine::EngineOptions options;
        options.assetDir = COACHLINE_ASSET_DIR;
        return options;
    }
};

}  // namespace testing_support
