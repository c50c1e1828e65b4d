#pragma once

#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/game_object.h"

namespace engine {

// Interface widgets: state only. The window draws them and turns clicks and
// typing into the same calls a script makes.

class Button : public Component {
    COACHLINE_COMPONENT(Button)
  public:
    bool interactable = true;
    std::vector<OperationBinding> onClick;
    Event<> clicked;  // listeners added by code

    // A press as the player makes it: only a shown, interactable button reacts.
    bool press();
    bool pressable() const { return interactable && isActiveAndEnabled(); }

    // The shown, interactable button on the object of that name or, when no
    // object has that name, the one bound to the operation of that name.
    static Ref<Button> findPressable(std::string_view objectOrOperation);

    static void describe(Layout<Button>& l);
};

class Text : public Component {
    COACHLINE_COMPONENT(Text)
  public:
    std::string text;
    Color color{1, 1, 1, 1};
    int fontSize = 32;

    static void describe(Layout<Text>& l);
};

enum class ImageFill { Simple, Horizontal, Vertical, Radial };

class Image : public Component {
    COACHLINE_COMPONENT(Image)
  public:
    Color color{1, 1, 1, 1};
    std::string sprite;
    float fillAmount = 1;
    bool filled = false;  // drawn as a progress bar by fillAmount

    static void describe(Layout<Image>& l);
};

class Slider : public Component {
    COACHLINE_COMPONENT(Slider)
  public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = true;
    std::vector<OperationBinding> onValueChanged;
    Event<float> valueChanged;

    float value() const { return value_; }
    // Clamps to the range and tells the listeners when the value changes.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    float normalizedValue() const;

    static void describe(Layout<Slider>& l);

  private:
    float clampValue(float v) const;
    float value_ = 0;
};

class InputField : public Component {
    COACHLINE_COMPONENT(InputField)
  public:
    std::string placeholder;
    int characterLimit = 0;  // 0: no limit
    bool interactable = true;
    std::vector<OperationBinding> onValueChanged;
    std::vector<OperationBinding> onEndEdit;
    Event<const std::string&> valueChanged;
    Event<const std::string&> endEdit;

    const std::string& text() const { return text_; }
    void setText(const std::string& t);
    // Typing as a player does: one change per character, then the end of editing.
    void type(const std::string& typed);

    static void describe(Layout<InputField>& l);

  private:
    std::string limited(const std::string& t) const;
    std::string text_;
};

class Toggle : public Component {
    COACHLINE_COMPONENT(Toggle)
  public:
    bool interactable = true;
    std::vector<OperationBinding> onValueChanged;
    Event<bool> valueChanged;

    bool isOn() const { return isOn_; }
    void setIsOn(bool on);

    static void describe(Layout<Toggle>& l);

  private:
    bool isOn_ = false;
};

}  // namespace engine
