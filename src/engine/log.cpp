/*
 * Formats log lines and hands them to standard error and to the registered sinks. The level-named
 * calls all end in write, which escapes the text once, so the terminal and the sinks get the same
 * single line. The sinks, the id counter and the terminal switch live in one static; a token's
 * destructor erases its entry there by id. A capture is simply a sink that appends to its own
 * vector.
 */
#include "engine/log.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace engine {

namespace {

struct SinkEntry {
    int id;
    Log::Sink sink;
};

struct LogState {
    std::vector<SinkEntry> sinks;
    // Ids start at 1 because a token holding 0 owns no sink.
    int nextId = 1;
    bool terminal = true;
};

// Built on first use, so a line logged during static initialisation already finds a working list.
LogState& state() {
    static LogState s;
    return s;
}

}  // namespace

std::string_view logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

std::string oneLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass unchanged, which keeps UTF-8 text intact; 0x1b ends in the last
        // branch as the four characters \x1b.
        if (byte >= 0x20 && byte != 0x7f) {
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", byte);
            out += hex;
        }
    }
    return out;
}

void Log::info(std::string_view text) {
    write(LogLevel::Info, text);
}
void Log::warning(std::string_view text) {
    write(LogLevel::Warning, text);
}
void Log::error(std::string_view text) {
    write(LogLevel::Error, text);
}

void Log::write(LogLevel level, std::string_view text) {
    LogLine line{level, oneLine(text)};
    auto& s = state();
    if (s.terminal) {
        std::fprintf(stderr, "[%s] %s\n", std::string(logLevelName(level)).c_str(), line.text.c_str());
    }
    // A sink may add or remove sinks while it runs; iterate over a snapshot of ids.
    std::vector<int> ids;
    ids.reserve(s.sinks.size());
    for (const auto& entry : s.sinks) ids.push_back(entry.id);
    for (int id : ids) {
        // Looked up afresh by id, since an earlier sink may have removed this one or made the
        // vector reallocate.
        auto it =
            std::find_if(s.sinks.begin(), s.sinks.end(), [id](const SinkEntry& e) { return e.id == id; });
        if (it == s.sinks.end()) continue;
        // Runs a copy, so the function outlives its entry if it removes itself.
        Sink sink = it->sink;
        sink(line);
    }
}

Log::SinkToken Log::addSink(Sink sink) {
    auto& s = state();
    int id = s.nextId++;
    s.sinks.push_back({id, std::move(sink)});
    return SinkToken(id);
}

void Log::setTerminalEnabled(bool enabled) {
    state().terminal = enabled;
}

Log::SinkToken& Log::SinkToken::operator=(SinkToken&& other) noexcept {
    if (this != &other) {
        // Takes the old id and removes that sink when the block ends, after the new id is in
        // place.
        SinkToken dying(std::move(*this));
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

Log::SinkToken::~SinkToken() {
    if (id_ == 0) return;
    auto& sinks = state().sinks;
    std::erase_if(sinks, [this](const SinkEntry& e) { return e.id == id_; });
}

LogCapture::LogCapture() {
    // The sink writes to lines_, so token_, declared after it and destroyed first, unregisters the
    // sink before the vector goes.
    token_ = Log::addSink([this](const LogLine& line) { lines_.push_back(line); });
}

bool LogCapture::contains(std::string_view exactText) const {
    return count(exactText) > 0;
}

bool LogCapture::containsSubstring(std::string_view part) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.text.find(part) != std::string::npos; });
}

int LogCapture::count(std::string_view exactText) const {
    return static_cast<int>(
        std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == exactText; }));
}

std::vector<std::string> LogCapture::texts(LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& l : lines_)
        if (l.level == level) out.push_back(l.text);
    return out;
}

}  // namespace engine
