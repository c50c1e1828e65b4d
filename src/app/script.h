#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace app {

struct ScriptLine {
    int number = 0;
    std::string text;                // the line as written, trimmed
    std::vector<std::string> words;  // the command and its arguments
    std::string rest;                // for commands whose last argument runs to the end of the line
};

// A test script: one command per line, '#' starts a comment line. Parsing
// checks every line before anything runs.
class Script {
  public:
    // Returns an empty text on success, or "line N: what is wrong".
    std::string parse(const std::string& text);
    const std::vector<ScriptLine>& lines() const { return lines_; }

  private:
    std::vector<ScriptLine> lines_;
};

// Runs a parsed script against the engine. Exit codes: 0 when every expect
// held, 1 when one failed (its line and what was found go to `out`).
class ScriptRunner {
  public:
    ScriptRunner(engine::Engine& engine, double fps, std::string scriptName, std::ostream& out);
    int run(const Script& script);
    // In a window run, frames go through the window (which draws each one)
    // and `screenshot FILE` saves what it shows.
    void setFrameDriver(std::function<void(double)> step) { stepFrame_ = std::move(step); }
    void setScreenshotTaker(std::function<bool(const std::string&)> take) { screenshot_ = std::move(take); }

  private:
    bool execute(const ScriptLine& line, std::string& found);
    bool expect(const ScriptLine& line, std::string& found);
    bool sendToZone(const std::string& how, const std::string& tag, std::string& found);

    engine::Engine& engine_;
    double fps_;
    std::string name_;
    std::ostream& out_;
    std::function<void(double)> stepFrame_;
    std::function<bool(const std::string&)> screenshot_;
};

}  // namespace app
