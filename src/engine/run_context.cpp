#include "engine/run_context.h"

#include <vector>

namespace engine {

namespace {
// Built on first use: the declarations run during static start-up, in any order.
std::vector<std::function<void()>>& resets() {
    static std::vector<std::function<void()>> all;
    return all;
}
}  // namespace

RunContext::RunContext() {
    for (auto& reset : resets()) reset();
}

bool RunContext::declare(std::function<void()> reset) {
    resets().push_back(std::move(reset));
    return true;
}

}  // namespace engine
