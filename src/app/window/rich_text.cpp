/*
 * Scans the text once, gathering characters until a colour tag closes the run, with a stack of
 * colours so that nested tags return to the enclosing one.
 */
#include "app/window/rich_text.h"

namespace app::window {

std::vector<TextRun> parseRichText(std::string_view text, const engine::Color& baseColor) {
    std::vector<TextRun> runs;
    // The base colour is never popped, so back() is valid throughout; a surplus </color> stays as
    // text.
    std::vector<engine::Color> colours{baseColor};
    std::string current;
    auto flush = [&] {
        if (current.empty()) return;
        if (!runs.empty() && runs.back().color == colours.back())
            runs.back().text += current;
        else
            runs.push_back({current, colours.back()});
        current.clear();
    };
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                std::string_view tag = text.substr(i + 1, close - i - 1);
                engine::Color c;
                bool known = true;
                if (tag.starts_with("color=") && engine::Color::parseHex(tag.substr(6), c)) {
                    // Flushing comes before the stack changes, since flush paints the pending text
                    // with the top colour.
                    flush();
                    colours.push_back(c);
                } else if (tag == "/color" && colours.size() > 1) {
                    flush();
                    colours.pop_back();
                } else if (tag != "b" && tag != "/b" && tag != "i" && tag != "/i") {
                    known = false;
                }
                if (known) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // Only this one character is taken, so in "a<b <b>x" the later <b> is still recognised,
        // giving "a<b x".
        current += text[i++];
    }
    flush();
    return runs;
}

}  // namespace app::window
