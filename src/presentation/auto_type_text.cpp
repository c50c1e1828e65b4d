#include "presentation/auto_type_text.h"

#include "engine/log.h"
#include "engine/widgets.h"

namespace {

// Bytes of the UTF-8 character starting at `i`, so that "é" is typed whole.
size_t characterLength(const std::string& s, size_t i) {
    size_t n = 1;
    while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80) ++n;
    return n;
}

}  // namespace

void AutoTypeText::describe(engine::Layout<AutoTypeText>& l) {
    l.field(COACHLINE_FIELD(AutoTypeText, letterPause));
    l.field(COACHLINE_FIELD(AutoTypeText, word));
    l.field(COACHLINE_FIELD(AutoTypeText, sound));
    l.field(COACHLINE_FIELD(AutoTypeText, music));
}

void AutoTypeText::onEnable() {
    auto text = object().get<engine::Text>();
    if (!text) {
        engine::Log::error("AutoTypeText on \"" + object().name() +
                           "\": the object has no Text to type into");
        return;
    }
    word = text->text;
    text->text.clear();
    startRoutine(typeText());
}

void AutoTypeText::onDisable() {
    // The text is left empty, so showing the object again types nothing.
    if (auto text = object().get<engine::Text>()) text->text.clear();
}

engine::Routine AutoTypeText::typeText() {
    for (size_t i = 0; i < word.size();) {
        size_t n = characterLength(word, i);
        if (auto text = object().get<engine::Text>()) text->text += word.substr(i, n);
        i += n;
        co_await engine::wait(letterPause);
    }
}
