#pragma once

#include <functional>
#include <map>

#include "engine/audio.h"
#include "engine/game_object.h"
#include "engine/layout_list.h"
#include "engine/routine.h"
#include "engine/widgets.h"
#include "presentation/layout_aliases.h"

// The garage's showcase: one display object at a time stands at the centre;
// the left and right buttons slide it out to a wing and the neighbour in from
// the other wing. The buttons stay locked while the incoming object travels,
// and the drag-to-orbit camera turns round it once it has arrived.
class PlayerSwitchControllerNew : public engine::Component {
    COACHLINE_COMPONENT(PlayerSwitchControllerNew)
  public:
    static constexpr double kButtonsLockedAtStart = 3;
    static constexpr float kArrivalDistance = 0.01f;

    engine::LayoutList<engine::GameObject> players;
    engine::Ref<engine::Button> Leftbtn;
    engine::Ref<engine::Button> Rightbtn;
    engine::Ref<engine::GameObject> p1;  // right-hand wing
    engine::Ref<engine::GameObject> p2;  // the centre, where an object is on show
    engine::Ref<engine::GameObject> p3;  // left-hand wing
    engine::Ref<engine::GameObject> cameratarget;
    float moveSpeed = 5;
    int currentIndex = 0;
    engine::Ref<CameraDragController1> cameraDrag;
    engine::Ref<engine::AudioSource> doorsound;
    engine::Ref<engine::GameObject> cameraOriginalTransform;

    void OnRightButton();
    void OnLeftButton();
    // Starts one slide of `object` to `target`; a slide of the same object
    // still under way ends first, so an object never follows two targets.
    void MoveTo(engine::Ref<engine::GameObject> object, engine::Ref<engine::GameObject> target,
                std::function<void()> onComplete = {});
    void ToggleButtons(bool interactable);
    void EnableAllAnimators(bool enable);

    static void describe(engine::Layout<PlayerSwitchControllerNew>& l);

  protected:
    void start() override;

  private:
    engine::Routine slide(engine::Ref<engine::GameObject> object, engine::Ref<engine::GameObject> target,
                          std::function<void()> onComplete);
    engine::Routine unlockAfterTheOpening();
    void arrived(const engine::Ref<engine::GameObject>& target);
    void switchTo(int next, const engine::Ref<engine::GameObject>& outWing,
                  const engine::Ref<engine::GameObject>& inWing);
    bool canSwitch() const;

    std::map<const engine::GameObject*, engine::RoutineHandle> slides_;
};
