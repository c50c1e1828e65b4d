/*
 * Estimates wrapped text height by counting lines with a fixed average character width, without
 * consulting a font. At size 20 and width 100, "hello world" needs 50 + 10 + 50 = 110, so it takes
 * two lines, 46 high.
 */
#include "services/text_layout.h"

#include <algorithm>
#include <sstream>

namespace services {

namespace {
constexpr float kLineSpacing = 1.15f;
constexpr float kAverageAdvance = 0.5f;

// Counts UTF-8 code points by skipping continuation bytes, so accented letters count once.
size_t characters(const std::string& s) {
    return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}
}  // namespace

float preferredTextHeight(const std::string& text, int fontSize, float width) {
    const float size = static_cast<float>(std::max(fontSize, 1));
    const float advance = size * kAverageAdvance;
    int lines = 0;
    std::istringstream paragraphs(text);
    for (std::string paragraph; std::getline(paragraphs, paragraph);) {
        ++lines;
        std::istringstream words(paragraph);
        float used = 0;
        for (std::string word; words >> word;) {
            float wordWidth = static_cast<float>(characters(word)) * advance;
            float withSpace = used > 0 ? used + advance + wordWidth : wordWidth;
            // The first word of a line never wraps, however wide it is.
            if (used > 0 && withSpace > width) {
                ++lines;
                used = wordWidth;
            } else {
                used = withSpace;
            }
        }
    }
    return static_cast<float>(std::max(lines, 1)) * size * kLineSpacing;
}

}  // namespace services
