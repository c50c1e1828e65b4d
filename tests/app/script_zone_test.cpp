#include <gtest/gtest.h>

#include <sstream>

#include "app/script.h"
#include "engine/colliders.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

class ZoneRecorder : public Component {
    COACHLINE_COMPONENT(ZoneRecorder)
  public:
    int entered = 0;

  protected:
    void triggerEnter(GameObject&) override { ++entered; }
};

class ScriptZoneTest : public testing_support::EngineFixture {};

TEST_F(ScriptZoneTest, EnterGoesToTheNearestShownTriggerZoneOverNearerTaggedObjects) {
    auto& player = make("bus");
    player.setTag("Player");
    auto place = [&](const char* name, float z, bool trigger, bool shown) -> ZoneRecorder& {
        auto& o = make(name);
        o.setTag("stoppoint");
        o.transform().localPosition = {0, 0, z};
        if (trigger) o.add<BoxCollider>().isTrigger = true;
        o.setActive(shown);
        return o.add<ZoneRecorder>();
    };
    auto& marker = place("marker", 2, false, true);
    auto& hidden = place("hiddenzone", 5, true, false);
    auto& zone = place("zone", 20, true, true);
    auto& far = place("farzone", 40, true, true);
    app::Script script;
    ASSERT_EQ(script.parse("enter stoppoint\n"), "");
    std::ostringstream out;
    EXPECT_EQ(app::ScriptRunner(engine, 60, "zones", out).run(script), 0) << out.str();
    EXPECT_EQ(zone.entered, 1);
    EXPECT_EQ(marker.entered + hidden.entered + far.entered, 0);
}

}  // namespace
