#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The shortest text that reads back as the same number; a whole number has
// no decimal part (5 is "5", 0.25 is "0.25").
std::string numberText(double value);
// The whole text as a finite number; leading and trailing blanks allowed.
std::optional<double> parseNumber(std::string_view text);

}  // namespace platform
