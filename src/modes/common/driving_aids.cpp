/*
 * Helpers for driving scenes that hold the pedal for cruise, change the sky and play one numbered
 * announcement at a time.
 */
#include "modes/common/driving_aids.h"

#include "engine/engine.h"
#include "engine/widgets.h"
#include "kit/control_buttons.h"

namespace modes {

// While cruise is on its button cannot be pressed, so the call with false that releases the pedal
// has to come from elsewhere.
void holdCruise(const engine::Ref<engine::GameObject>& pedalHolder,
                const engine::Ref<engine::GameObject>& cruiseButton, bool on) {
    if (auto pedal = pedalHolder->getInChildren<kit::AcceleratorButton>(true)) pedal->pressed = on;
    if (auto button = cruiseButton->get<engine::Button>()) button->interactable = !on;
}

void showSky(const engine::LayoutList<std::shared_ptr<engine::Material>>& skies, int index) {
    // An empty entry leaves the current sky in place.
    if (auto material = skies[index]) engine::Engine::current().render().skybox = material;
}

void playAnnouncement(const engine::LayoutList<engine::GameObject>& buttons,
                      const engine::LayoutList<engine::AudioSource>& sounds, int firstSound, int count,
                      int number) {
    // Numbers count from 1 and lists from 0: with firstSound 4, number 2 lights the child of
    // buttons[1] and plays sounds[5]. A number outside 1 to count, such as 0, stops them all.
    for (int k = 1; k <= count; ++k) {
        engine::Ref<engine::GameObject> button = buttons[k - 1];
        engine::Ref<engine::GameObject> highlight =
            button ? button->child(0) : engine::Ref<engine::GameObject>();
        auto sound = sounds[firstSound + k - 1];
        if (k == number) {
            highlight.show();
            sound->play();
        } else {
            highlight.hide();
            sound->stop();
        }
    }
}

}  // namespace modes
