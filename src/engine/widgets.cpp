/*
 * Carries out what happens when a player or a script acts on a widget: the input is checked or
 * limited, stored, and then announced. The notifying setters share one order: store the value,
 * fire the bindings, then call the listeners added by code. A binding may destroy the widget in
 * between, so they hold a handle and test it before touching a member again. Setting a value that
 * is already there announces nothing.
 */
#include "engine/widgets.h"

#include <algorithm>
#include <cmath>

#include "engine/scene_manager.h"

namespace engine {

namespace {
size_t utf8Length(const std::string& s) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so a two-byte "é"
    // counts once.
    return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}
std::string utf8Prefix(const std::string& s, size_t characters) {
    size_t count = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if ((s[i] & 0xC0) != 0x80) {
            // Cuts just before the first byte of the character beyond the limit, so none is split:
            // two characters of "aéb" are its first three bytes.
            if (count == characters) return s.substr(0, i);
            ++count;
        }
    }
    return s;
}
void fireAll(const std::vector<OperationBinding>& bindings, const OpArg& value) {
    // A binding may destroy or reload what holds the list: copy it first.
    std::vector<OperationBinding> copy = bindings;
    for (const auto& b : copy) b.fire(value);
}
}  // namespace

bool Button::press() {
    if (!pressable()) return false;
    // A bound operation may destroy this button: take what is needed first.
    Event<> listeners = clicked;
    // From here on only the local copy is used, as the button may be gone once the bindings have
    // run.
    fireAll(onClick, {});
    listeners();
    return true;
}

Ref<Button> Button::findPressable(std::string_view objectOrOperation) {
    bool anyNamed = false;
    Ref<Button> byName;
    SceneManager::forEachObject([&](GameObject& o) {
        if (o.name() != objectOrOperation) return true;
        anyNamed = true;
        auto b = o.get<Button>();
        if (b && b->pressable()) byName = b;
        return !byName;
    });
    // An object of that name settles the search even if it has no pressable button: the result is
    // then empty, and operations are not tried.
    if (anyNamed) return byName;
    Ref<Button> byOperation;
    SceneManager::forEachObject([&](GameObject& o) {
        auto b = o.get<Button>();
        if (!b || !b->pressable()) return true;
        for (const auto& binding : b->onClick)
            if (binding.operation == objectOrOperation) byOperation = b;
        return !byOperation;
    });
    return byOperation;
}

void Button::describe(Layout<Button>& l) {
    l.field(COACHLINE_FIELD(Button, interactable));
    l.field(COACHLINE_FIELD(Button, onClick));
}

void Text::describe(Layout<Text>& l) {
    l.field(COACHLINE_FIELD(Text, text));
    l.field(COACHLINE_FIELD(Text, color));
    l.field(COACHLINE_FIELD(Text, fontSize));
}

void Image::describe(Layout<Image>& l) {
    l.field(COACHLINE_FIELD(Image, color));
    l.field(COACHLINE_FIELD(Image, sprite));
    l.field(COACHLINE_FIELD(Image, fillAmount));
    l.field(COACHLINE_FIELD(Image, filled));
}

float Slider::clampValue(float v) const {
    // Ordering the ends lets a slider run backwards (minimum above maximum); std::clamp requires
    // its low end not to exceed its high one.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::setValue(float v) {
    v = clampValue(v);
    // Compared after clamping, so pushing a slider that is already at its end further out stays
    // silent.
    if (v == value_) return;
    value_ = v;
    Ref<Slider> alive(*this);
    fireAll(onValueChanged, v);
    if (alive) valueChanged(v);
}

void Slider::setValueWithoutNotify(float v) {
    value_ = clampValue(v);
}

float Slider::normalizedValue() const {
    // Equal ends would divide by zero. A reversed range still works: from 10 to 0, a value of 2.5
    // gives 0.75.
    if (maxValue == minValue) return 0;
    return (value_ - minValue) / (maxValue - minValue);
}

void Slider::describe(Layout<Slider>& l) {
    l.field(COACHLINE_FIELD(Slider, minValue));
    l.field(COACHLINE_FIELD(Slider, maxValue));
    l.field(COACHLINE_FIELD(Slider, wholeNumbers));
    l.field(COACHLINE_FIELD(Slider, interactable));
    l.field("value", &Slider::value_);
    l.field(COACHLINE_FIELD(Slider, onValueChanged));
}

std::string InputField::limited(const std::string& t) const {
    if (characterLimit <= 0 || utf8Length(t) <= static_cast<size_t>(characterLimit)) return t;
    return utf8Prefix(t, static_cast<size_t>(characterLimit));
}

void InputField::setText(const std::string& t) {
    std::string next = limited(t);
    // Text typed beyond the limit is cut back to what is already there, so it ends here without a
    // notification.
    if (next == text_) return;
    text_ = next;
    Ref<InputField> alive(*this);
    fireAll(onValueChanged, next);
    if (alive) valueChanged(next);
}

void InputField::type(const std::string& typed) {
    if (!interactable || !isActiveAndEnabled()) return;
    Ref<InputField> alive(*this);
    for (size_t i = 0; i < typed.size();) {
        // Takes in the continuation bytes too, so setText gets whole characters and the limit
        // counts them correctly.
        size_t len = 1;
        while (i + len < typed.size() && (typed[i + len] & 0xC0) == 0x80) ++len;
        // Reads text_ afresh for each character, so a change made by a listener is kept and typed
        // onto.
        setText(text_ + typed.substr(i, len));
        if (!alive) return;
        i += len;
    }
    // A copy, so the listeners get the text as typing left it even if a binding changes the field
    // or destroys it.
    std::string done = text_;
    fireAll(onEndEdit, done);
    if (alive) endEdit(done);
}

void InputField::describe(Layout<InputField>& l) {
    l.field("text", &InputField::text_);
    l.field(COACHLINE_FIELD(InputField, placeholder));
    l.field(COACHLINE_FIELD(InputField, characterLimit));
    l.field(COACHLINE_FIELD(InputField, interactable));
    l.field(COACHLINE_FIELD(InputField, onValueChanged));
    l.field(COACHLINE_FIELD(InputField, onEndEdit));
}

void Toggle::setIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    Ref<Toggle> alive(*this);
    // Bindings receive the state as 1 or 0, the code listeners as a bool.
    fireAll(onValueChanged, on ? 1 : 0);
    if (alive) valueChanged(on);
}

void Toggle::describe(Layout<Toggle>& l) {
    l.field(COACHLINE_FIELD(Toggle, interactable));
    l.field("isOn", &Toggle::isOn_);
    l.field(COACHLINE_FIELD(Toggle, onValueChanged));
}

}  // namespace engine
