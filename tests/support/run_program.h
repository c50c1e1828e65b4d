#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

struct ProgramResult {
    int exitCode = -1;
    std::string output;  // standard output and standard error together
};

// Runs the game's program with these arguments (and extra environment
// entries "NAME=value"), without a shell, and collects what it printed.
ProgramResult runCoachline(const std::vector<std::string>& args, const std::vector<std::string>& env = {});

// A fresh, empty folder under the system's temporary folder, removed when the object dies.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path write(const std::string& name, const std::string& text) const;

  private:
    std::filesystem::path path_;
};

}  // namespace testing_support
