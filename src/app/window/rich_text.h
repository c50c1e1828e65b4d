#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace app::window {

// A stretch of text in one colour.
struct TextRun {
    std::string text;
    engine::Color color;
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Splits a widget text with <color=#RRGGBB>…</color> tags (also #RRGGBBAA,
// nested, and <b>…</b> / <i>…</i>, which are dropped) into runs. A tag that
// does not parse stays in the text as written, so a player sees what the
// layout said rather than losing words.
std::vector<TextRun> parseRichText(std::string_view text, const engine::Color& baseColor);

}  // namespace app::window
