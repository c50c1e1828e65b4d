#pragma once

#include <vector>

#include "engine/game_object.h"
#include "kit/autoplay_level.h"

namespace app {

// The autoplay's own test course: a road, a bus and three zones that must be
// entered in order; entering the last brakes the bus and ends the run.
// Level 1 starts at the wheel with the engine off; level 2 starts on foot.
// The controller rides on the bus, which reports the zones it enters.
class CourseController : public engine::Component, public kit::AutoplayLevel {
    COACHLINE_COMPONENT(CourseController)
  public:
    static int level;  // chosen before the course loads, counted from 0

    engine::LayoutList<engine::GameObject> zones;
    engine::Ref<engine::GameObject> route;  // its children are the waypoints
    engine::Ref<engine::GameObject> walker;
    engine::Ref<engine::GameObject> drivezone;
    engine::Ref<engine::GameObject> drivebtn;
    engine::Ref<engine::GameObject> enginebtn;
    float speed = 30;  // km/h for the autoplay

    void Drive();        // the driver on foot gets in
    void startEngine();  // the engine button
    void showEngineButton();
    int zonesPassed() const { return next_; }

    kit::LevelOutcome autoplayOutcome() const override { return outcome_; }
    std::vector<engine::Ref<engine::GameObject>> autoplayRoute() const override;
    std::vector<std::string> autoplayControls() const override { return {"enginebtn", "drivebtn"}; }
    engine::Ref<engine::GameObject> autoplayWalker() const override { return walker; }
    engine::Ref<engine::GameObject> autoplayBoardingPoint() const override { return drivezone; }
    float autoplaySpeed() const override { return speed; }

    static void describe(engine::Layout<CourseController>& l);

  protected:
    void start() override;
    void triggerEnter(engine::GameObject& zone) override;

  private:
    int next_ = 0;
    kit::LevelOutcome outcome_ = kit::LevelOutcome::Playing;
};

// The course's driver on foot: the drive button shows while he stands in
// the bus's "drive" zone.
class CourseWalker : public engine::Component {
    COACHLINE_COMPONENT(CourseWalker)
  public:
    engine::Ref<engine::GameObject> drivebtn;
    static void describe(engine::Layout<CourseWalker>& l);

  protected:
    void triggerEnter(engine::GameObject& zone) override;
    void triggerExit(engine::GameObject& zone) override;
};

// The course's components, and the "course" autoplay mode that loads it.
void registerAutoplayCourse();

}  // namespace app
