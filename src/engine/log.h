#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

std::string_view logLevelName(LogLevel level);

// The text as one line: a newline, a tab or any other control character
// becomes a backslash escape (\n, \t, \x1b), so that nothing read from a file
// can start a line of its own in the log or the transcript.
std::string oneLine(std::string_view text);

struct LogLine {
    LogLevel level;
    std::string text;
};

// The engine's log: every line goes to each registered sink in order. The
// terminal sink and the file sink are installed by the program; tests add a
// capture. Main thread only, like everything else in the engine.
class Log {
  public:
    using Sink = std::function<void(const LogLine&)>;

    static void info(std::string_view text);
    static void warning(std::string_view text);
    static void error(std::string_view text);
    static void write(LogLevel level, std::string_view text);

    // A sink stays installed while its token lives.
    class SinkToken {
      public:
        SinkToken() = default;
        explicit SinkToken(int id) : id_(id) {}
        SinkToken(SinkToken&& other) noexcept : id_(other.id_) { other.id_ = 0; }
        SinkToken& operator=(SinkToken&& other) noexcept;
        SinkToken(const SinkToken&) = delete;
        SinkToken& operator=(const SinkToken&) = delete;
        ~SinkToken();

      private:
        int id_ = 0;
    };
    [[nodiscard]] static SinkToken addSink(Sink sink);

    // Writes to standard error: on by default so that a bare program still
    // reports; tests and the headless runner switch it off to keep output clean.
    static void setTerminalEnabled(bool enabled);
};

// Collects every line written while it lives; the tests compare exact texts.
class LogCapture {
  public:
    LogCapture();
    const std::vector<LogLine>& lines() const { return lines_; }
    bool contains(std::string_view exactText) const;
    bool containsSubstring(std::string_view part) const;
    int count(std::string_view exactText) const;
    std::vector<std::string> texts(LogLevel level) const;
    void clear() { lines_.clear(); }

  private:
    std::vector<LogLine> lines_;
    Log::SinkToken token_;
};

}  // namespace engine
