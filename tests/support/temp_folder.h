#pragma once

#include <filesystem>
#include <string>

namespace testing_support {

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
