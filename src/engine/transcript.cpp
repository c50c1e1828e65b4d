#include "engine/transcript.h"

#include <algorithm>
#include <cstdio>

namespace engine {

void Transcript::add(std::string_view category, std::string_view text) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%.3f", gameTime_ ? gameTime_() : 0.0);
    std::string line;
    line.reserve(text.size() + category.size() + 16);
    line.append(stamp).append(" ").append(category).append(" ").append(text);
    lines_.push_back(line);
    if (echo_) echo_(lines_.back());
}

bool Transcript::contains(std::string_view part) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

}  // namespace engine
