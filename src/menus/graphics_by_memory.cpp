/*
 * Sorts a device into one of three memory bands and sets the render quality, directional light and
 * ambient light together for it.
 */
#include "menus/graphics_by_memory.h"

#include "engine/engine.h"

namespace menus {

void chooseGraphicsByMemory(const engine::Ref<engine::Light>& directionlight, float largeMemoryGrey) {
    auto& engine = engine::Engine::current();
    auto& render = engine.render();
    const int memory = engine.device().systemMemoryMB();
    const engine::Color white{1, 1, 1, 1};
    // Both tests are strict, so exactly 5000 MB lands in the middle band and exactly 3000 MB in
    // the lowest.
    if (memory > kLargeMemoryMB) {
        render.qualityLevel = 0;
        directionlight->setEnabled(true);
        render.ambientLight = {largeMemoryGrey, largeMemoryGrey, largeMemoryGrey, 1};
    } else if (memory > kMediumMemoryMB) {
        render.qualityLevel = 1;
        directionlight->setEnabled(false);
        render.ambientLight = white;
    } else {
        render.qualityLevel = 2;
        directionlight->setEnabled(false);
        render.ambientLight = white;
    }
}

}  // namespace menus
