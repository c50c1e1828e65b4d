#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One line per event of a run, each starting with the game time: scenes
// loaded, log lines, store writes, and whatever the services add. Scripts
// read it back; --trace prints it as it grows.
class Transcript {
  public:
    void setClock(std::function<double()> gameTime) { gameTime_ = std::move(gameTime); }
    void add(std::string_view category, std::string_view text);
    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view part) const;
    void setEcho(std::function<void(const std::string&)> echo) { echo_ = std::move(echo); }
    void clear() { lines_.clear(); }

  private:
    std::function<double()> gameTime_;
    std::function<void(const std::string&)> echo_;
    std::vector<std::string> lines_;
};

}  // namespace engine
