#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One line per event of a run, each starting with the game time: scenes
// loaded, log lines, store writes, and whatever the services add. Scripts
// read it back; --trace prints it as it grows.
//
// A long run would fill memory line by line, so only the latest lines are
// kept (at least `window`, at most twice that); with a stream file set, every
// line of the run is also written there as it is added.
class Transcript {
  public:
    static constexpr std::size_t kDefaultWindow = 20000;

    void setClock(std::function<double()> gameTime) { gameTime_ = std::move(gameTime); }
    void add(std::string_view category, std::string_view text);
    // The lines still in memory, oldest first.
    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view part) const;
    void setEcho(std::function<void(const std::string&)> echo) { echo_ = std::move(echo); }
    void clear() { lines_.clear(); }

    void setWindow(std::size_t lines) { window_ = lines > 0 ? lines : 1; }
    // Starts the file afresh; false (and no file) when it cannot be written.
    bool streamTo(const std::filesystem::path& file);
    // Lines added in the whole run, including those no longer in memory.
    std::size_t added() const { return added_; }

  private:
    std::function<double()> gameTime_;
    std::function<void(const std::string&)> echo_;
    std::vector<std::string> lines_;
    std::size_t window_ = kDefaultWindow;
    std::size_t added_ = 0;
    std::ofstream stream_;
};

}  // namespace engine
