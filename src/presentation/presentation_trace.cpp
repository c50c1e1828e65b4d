/*
 * Adds lines to the run's transcript and formats values for them.
 */
#include "presentation/presentation_trace.h"

#include <charconv>

#include "engine/engine.h"

namespace presentation {

void trace(std::string_view category, std::string_view text) {
    // With no current engine the line is dropped, so callers need no check.
    if (engine::Engine* e = engine::Engine::tryCurrent()) e->transcript().add(category, text);
}

std::string number(float value) {
    char buf[32];
    auto result = std::to_chars(buf, buf + sizeof buf, value);
    // to_chars writes no terminator; result.ptr marks the end.
    return std::string(buf, result.ptr);
}

std::string colour(const engine::Color& c) {
    return c.toHex();
}

}  // namespace presentation
