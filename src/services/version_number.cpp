/*
 * Parses dotted version text strictly: one malformed part rejects the whole text, and unwritten
 * parts keep their -1.
 */
#include "services/version_number.h"

#include <charconv>

namespace services {

std::optional<VersionNumber> VersionNumber::parse(std::string_view text) {
    VersionNumber v;
    size_t count = 0;
    for (size_t start = 0;; ++count) {
        size_t dot = text.find('.', start);
        std::string_view part =
            text.substr(start, dot == std::string_view::npos ? text.size() - start : dot - start);
        // Rejects a fifth part and empty ones, as in "1..2" or "1.".
        if (count == v.parts.size() || part.empty()) return std::nullopt;
        for (char c : part)
            if (c < '0' || c > '9') return std::nullopt;
        int value = 0;
        auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (error != std::errc() || end != part.data() + part.size()) return std::nullopt;
        v.parts[count] = value;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    // The loop breaks before counting the last part: "1.2" leaves count at 1, "7" leaves 0 and is
    // refused.
    if (count + 1 < 2) return std::nullopt;
    return v;
}

}  // namespace services
