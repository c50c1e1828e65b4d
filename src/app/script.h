#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/ticks.h"

namespace engine {
class Engine;
}

namespace app {

struct ScriptLine {
    int number = 0;
    std::string text;                // the line as written, trimmed, without its comment
    std::vector<std::string> words;  // the command and its arguments, quotes taken off
    std::vector<size_t> starts;      // where each word begins in `text`

    // What follows the first `count` words, as written.
    std::string rest(size_t count) const;
    // The same for a name (a scene, a file): one quoted word loses its quotes.
    std::string restName(size_t count) const;
};

// A test script: one command per line. A '#' at the start of a line or after
// white space outside double quotes starts a comment; a word with spaces is
// written in double quotes. Parsing checks every line before anything runs.
// The language is described in docs/scripts.md.
class Script {
  public:
    // Returns an empty text on success, or "line N: what is wrong".
    std::string parse(const std::string& text);
    const std::vector<ScriptLine>& lines() const { return lines_; }

  private:
    std::vector<ScriptLine> lines_;
};

// Runs a parsed script against the engine. Exit codes: 0 when every line ran
// and every expect held, 1 when one failed or the game quit before the rest
// could run (the line and what was found go to `out`).
class ScriptRunner {
  public:
    ScriptRunner(engine::Engine& engine, double fps, std::string scriptName, std::ostream& out);
    int run(const Script& script);
    // In a window run, frames go through the window (which draws each one)
    // and `screenshot FILE` saves what it shows.
    void setFrameDriver(std::function<void(engine::Ticks)> step) { stepFrame_ = std::move(step); }
    void setScreenshotTaker(std::function<bool(const std::string&)> take) { screenshot_ = std::move(take); }

  private:
    bool execute(const ScriptLine& line, std::string& found);
    bool expect(const ScriptLine& line, std::string& found);
    bool sendToZone(const ScriptLine& line, std::string& found);

    engine::Engine& engine_;
    double fps_;
    std::string name_;
    std::ostream& out_;
    std::function<void(engine::Ticks)> stepFrame_;
    std::function<bool(const std::string&)> screenshot_;
};

// The object the player controls now: the driver while he is on foot, else
// the vehicle being driven, else (a scene with neither) the first shown
// object tagged "Player". Empty when there is none.
engine::Ref<engine::GameObject> playerControlledObject();

}  // namespace app
