#pragma once

#include <initializer_list>
#include <string>

#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/widgets.h"

// Steps every driving mode's results and pause panels take in the same way.
namespace modes {

// A level runs at full speed, with sound, as fast as the display allows, and the screen never sleeps.
void runLevel();

// The level's root shown and the vehicle on its start pose, then shown.
void openLevel(const engine::Ref<engine::GameObject>& levelRoot, const engine::Ref<engine::GameObject>& start,
               const engine::Ref<engine::GameObject>& vehicle);

void setVolume(float volume);
void setText(const engine::Ref<engine::Text>& text, std::string value);

// What a level has paid at its results panels. Every payment records the
// level as completed, and the panels always show the sum paid so far and the
// balance after it, whichever buttons led there.
class LevelPay {
  public:
    void pay(int coins, std::initializer_list<std::string> completionKeys);
    void show(std::initializer_list<engine::Ref<engine::Text>> paidTexts,
              std::initializer_list<engine::Ref<engine::Text>> balanceTexts) const;
    int paid() const { return paid_; }

  private:
    int paid_ = 0;
};

// Sound off and the pause panel up; a time scale of 1 lets game time run on behind it.
void pauseLevel(const engine::Ref<engine::GameObject>& pausePanel, float timeScale);
void resumeLevel(const engine::Ref<engine::GameObject>& pausePanel);

// Time stays stopped until the main menu sets its own.
void leaveForMainMenu();

// Two waits behind the loading cover, then the scene again; with a level
// index, that index moves on to the next level first.
engine::Routine reloadAfter(float firstWait, float secondWait, int* levelIndex = nullptr);

// The vehicle is held still on its start pose and its body let go after half a second.
engine::Routine putBackAtStart(engine::Ref<engine::GameObject> vehicle,
                               engine::Ref<engine::GameObject> start);

}  // namespace modes
