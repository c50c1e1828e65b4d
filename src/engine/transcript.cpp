/*
 * Keeps a run's events as single lines in memory, and passes each new line to the stream file and
 * the echo callback when these are set. add does all the writing; streamTo only decides where
 * later lines go.
 */
#include "engine/transcript.h"

#include <algorithm>
#include <cstdio>

#include "engine/log.h"

namespace engine {

void Transcript::add(std::string_view category, std::string_view text) {
    char stamp[32];
    // Without a clock set, lines are stamped 0.000.
    std::snprintf(stamp, sizeof stamp, "%.3f", gameTime_ ? gameTime_() : 0.0);
    std::string line;
    line.reserve(text.size() + category.size() + 16);
    line.append(stamp).append(" ").append(oneLine(category)).append(" ").append(oneLine(text));
    // Dropping the older half at once keeps the cost of a line constant.
    if (lines_.size() >= 2 * window_)
        lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(lines_.size() - window_));
    // With a window of 20000, the add that finds 40000 lines drops 20000 and ends with 20001.
    lines_.push_back(std::move(line));
    ++added_;
    if (stream_.is_open()) stream_ << lines_.back() << '\n' << std::flush;
    if (echo_) echo_(lines_.back());
}

bool Transcript::streamTo(const std::filesystem::path& file) {
    stream_.close();
    stream_.clear();
    stream_.open(file, std::ios::trunc);
    if (!stream_) {
        // Leaves is_open() false, so add skips the file.
        stream_.close();
        return false;
    }
    return true;
}

bool Transcript::contains(std::string_view part) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

}  // namespace engine
