#pragma once

#include <array>
#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace services {

// A build's version number: two to four dot-separated whole numbers, compared
// part by part from the left. A part that is not written counts as lower than
// any written one, so 1.2 comes before 1.2.0, and 1.10 after 1.9.
struct VersionNumber {
    std::array<int, 4> parts{-1, -1, -1, -1};

    // Nothing unless the text is exactly two to four parts of digits, each within int range.
    static std::optional<VersionNumber> parse(std::string_view text);
    friend auto operator<=>(const VersionNumber&, const VersionNumber&) = default;
};

}  // namespace services
