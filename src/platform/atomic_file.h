#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// Writes the whole file or nothing: the bytes go to a temporary file beside
// it, which is synced and then renamed over the old one, so a crash never
// leaves a half-written photo or schedule. Makes the folder if it is missing.
// Returns an empty text on success, otherwise the reason it failed.
std::string writeFileAtomically(const std::filesystem::path& file, std::string_view bytes);

}  // namespace platform
