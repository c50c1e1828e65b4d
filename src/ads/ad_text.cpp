/*
 * Trims and lower-cases text byte by byte, following the C locale.
 */
#include "ads/ad_text.h"

#include <algorithm>
#include <cctype>

namespace ads {

std::string trimmed(const std::string& text) {
    // std::isspace needs a value in the unsigned char range; a plain negative char would be
    // undefined.
    auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    auto begin = std::find_if_not(text.begin(), text.end(), blank);
    auto end = std::find_if_not(text.rbegin(), text.rend(), blank).base();
    // For two blanks begin is 2 and end is 0, so the test yields an empty string.
    return begin < end ? std::string(begin, end) : std::string();
}

std::string lowerCased(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace ads
