#pragma once

#include <functional>

namespace engine {

// The values game code keeps for a whole run outside any scene: the player's picks carried from
// screen to screen, the `Instance` handles of the one-per-run services, the last link opened.
// Each is declared a run value once, beside its definition (COACHLINE_RUN_VALUE). A RunContext
// starts a run: it puts every run value back to its launch value, so that a session, and each
// test, starts from the same state whatever ran before it in the process.
class RunContext {
  public:
    RunContext();
    RunContext(const RunContext&) = delete;
    RunContext& operator=(const RunContext&) = delete;

    // Registers how one run value returns to its launch value; called during static start-up.
    static bool declare(std::function<void()> reset);
};

// A run value returns to `launchValue`; an event (anything with clear()) loses its handlers.
template <class T>
bool declareRunValue(T& value) {
    if constexpr (requires { value.clear(); })
        return RunContext::declare([&value] { value.clear(); });
    else
        return RunContext::declare([&value] { value = T{}; });
}
template <class T>
bool declareRunValue(T& value, T launchValue) {
    return RunContext::declare([&value, launchValue] { value = launchValue; });
}

}  // namespace engine

#define COACHLINE_RUN_VALUE_JOIN2(a, b) a##b
#define COACHLINE_RUN_VALUE_JOIN(a, b) COACHLINE_RUN_VALUE_JOIN2(a, b)
// Declares a process-wide variable a run value (at namespace scope of a source file).
#define COACHLINE_RUN_VALUE(...)                                                       \
    [[maybe_unused]] static const bool COACHLINE_RUN_VALUE_JOIN(runValue_, __LINE__) = \
        ::engine::declareRunValue(__VA_ARGS__)
