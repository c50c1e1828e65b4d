/*
 * Turns pointer and typing events into button presses, toggle flips, slider moves and text edits.
 * A press remembers the control under the pointer, moves drag a slider that was pressed, and a
 * release acts only on the control that was pressed. The focus of an input field is separate state
 * that outlives the press and lasts until the edit ends.
 */
#include "app/window/ui_pointer.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/widgets.h"

namespace app::window {

using engine::GameObject;
using engine::Ref;

namespace {
// The result points into the caller's vector and is valid only while that vector is unchanged.
const UiElement* elementOf(const std::vector<UiElement>& elements, const Ref<GameObject>& object) {
    for (const UiElement& e : elements)
        if (e.object == object) return &e;
    return nullptr;
}
}  // namespace

bool UiPointer::pointerDown(const std::vector<UiElement>& elements, float x, float y) {
    Ref<GameObject> target = pointerTarget(elements, x, y);
    // Pressing the focused field again keeps its edit going; a press on anything else, or on
    // nothing, ends it first.
    if (focused_ && target != focused_) endEdit();
    // Must be set before dragSlider, which finds its slider through pressed_.
    pressed_ = target;
    dragging_ = false;
    if (!target) return false;
    if (auto slider = target->get<engine::Slider>(); slider && slider->interactable) {
        dragging_ = true;
        dragSlider(elements, x);
    }
    if (auto field = target->get<engine::InputField>(); field && field->interactable) focused_ = target;
    return true;
}

bool UiPointer::pointerMove(const std::vector<UiElement>& elements, float x, float y) {
    hovered_ = pointerTarget(elements, x, y);
    // The drag goes on when the pointer leaves the slider, since only pressed_ counts here.
    if (dragging_ && pressed_) {
        dragSlider(elements, x);
        return true;
    }
    return static_cast<bool>(hovered_);
}

bool UiPointer::pointerUp(const std::vector<UiElement>& elements, float x, float y) {
    // The press is copied and cleared before anything is triggered, so code run by press() or
    // setIsOn() finds no press under way.
    Ref<GameObject> was = pressed_;
    pressed_ = {};
    dragging_ = false;
    if (!was) return false;
    // A click is a press and a release on the same control, as on a touch screen.
    if (pointerTarget(elements, x, y) != was) return true;
    if (auto button = was->get<engine::Button>()) {
        if (button->pressable()) {
            engine::Engine::current().transcript().add("window", "click \"" + was->name() + "\"");
            button->press();
        }
    } else if (auto toggle = was->get<engine::Toggle>()) {
        if (toggle->interactable && toggle->isActiveAndEnabled()) toggle->setIsOn(!toggle->isOn());
    }
    return true;
}

void UiPointer::dragSlider(const std::vector<UiElement>& elements, float x) {
    const UiElement* e = elementOf(elements, pressed_);
    auto slider = pressed_ ? pressed_->get<engine::Slider>() : Ref<engine::Slider>();
    if (!e || !slider || !slider->isActiveAndEnabled() || e->rect.width <= 0) return;
    // With the rect at x 100 and 200 wide, a pointer at 150 gives 0.25; on a range of 0 to 10 that
    // sets 2.5. Beyond the ends the value stays at the limit.
    float t = std::clamp((x - e->rect.x) / e->rect.width, 0.0f, 1.0f);
    slider->setValue(slider->minValue + t * (slider->maxValue - slider->minValue));
}

void UiPointer::typeText(const std::string& utf8) {
    auto field = focused_ ? focused_->get<engine::InputField>() : Ref<engine::InputField>();
    // A field that has gone or been disabled loses the focus here, without the closing type() call
    // of endEdit.
    if (!field || !field->interactable || !field->isActiveAndEnabled()) {
        focused_ = {};
        return;
    }
    field->setText(field->text() + utf8);
}

void UiPointer::backspace() {
    auto field = focused_ ? focused_->get<engine::InputField>() : Ref<engine::InputField>();
    if (!field || !field->interactable) return;
    std::string t = field->text();
    if (t.empty()) return;
    // Steps back over UTF-8 continuation bytes (10xxxxxx) to remove a whole character: for C3 A9
    // the cut moves from A9 to C3, and both go.
    size_t cut = t.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(t[cut]) & 0xC0) == 0x80) --cut;
    field->setText(t.substr(0, cut));
}

void UiPointer::endEdit() {
    auto field = focused_ ? focused_->get<engine::InputField>() : Ref<engine::InputField>();
    // Cleared after the field is fetched but before type(), so typing() is already false for code
    // that type() runs.
    focused_ = {};
    // Typing nothing more ends the edit the way a script's `type` does.
    if (field) field->type("");
}

}  // namespace app::window
