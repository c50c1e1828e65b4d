#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

// Files as the saved-store tests make, damage and compare them.
namespace testing_support {

std::string readBytes(const std::filesystem::path& file);
void writeBytes(const std::filesystem::path& file, std::string_view bytes);
std::string randomBytes(size_t size, unsigned seed);
// Every file in the folder whose name starts with `prefix`, with its contents.
std::map<std::string, std::string> filesStartingWith(const std::filesystem::path& folder,
                                                     const std::string& prefix);
// Runs SQL straight on a file, as another program or a hand edit would; false (and a test failure)
// when SQLite refuses it.
bool runSql(const std::filesystem::path& file, const std::string& sql);
// One integer a query on the file gives, or -1.
long long queryInt(const std::filesystem::path& file, const std::string& sql);

}  // namespace testing_support
