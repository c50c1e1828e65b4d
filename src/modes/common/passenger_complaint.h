#pragma once

#include "engine/audio.h"
#include "engine/game_object.h"
#include "engine/routine.h"
#include "engine/widgets.h"

// The passengers' complaint after the vehicle knocks into something: the
// caption and one of five lines show for 3 s while its voice plays, and the
// next knock brings the next line. It works on any controller with the
// fields `passengertext`, `alltextspassengers`, `alltextsounds` and the
// index `Audio`, read afresh after the wait.
namespace passengers {

inline constexpr int kComplaintCount = 5;
inline constexpr float kComplaintSeconds = 3.0f;

// The five complaints in turn: 0, 1, 2, 3, 4, 0, …
inline int nextComplaint(int index) {
    return index + 1 >= kComplaintCount ? 0 : index + 1;
}

inline void showText(const engine::Ref<engine::Text>& text, bool shown) {
    if (text) text->object().setActive(shown);
}

// Two knocks within 3 s show the same line; each advances the index once at
// its end, and the later one hides the line the index then names.
template <class Controller>
engine::Routine passengerComplaint(engine::Ref<Controller> m) {
    if (!m) co_return;
    showText(m->passengertext, true);
    showText(m->alltextspassengers[m->Audio], true);
    m->alltextsounds[m->Audio]->play();
    co_await engine::wait(kComplaintSeconds);
    if (!m) co_return;
    showText(m->passengertext, false);
    showText(m->alltextspassengers[m->Audio], false);
    m->Audio = nextComplaint(m->Audio);
}

}  // namespace passengers
