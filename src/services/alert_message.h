#pragma once

#include <functional>
#include <string>

#include "engine/game_object.h"
#include "engine/routine.h"
#include "engine/widgets.h"
#include "services/pointer_click_listener.h"

// A general message box: a plain message closed by a tap, one with an OK
// button, one with Yes and No, or one that hides itself after a time. The
// box is as wide as the canvas less a margin on each side, and as tall as
// its message needs at that width.
class AlertMessage : public engine::Component {
    COACHLINE_COMPONENT(AlertMessage)
  public:
    static inline engine::Ref<AlertMessage> Instance;

    engine::Ref<engine::GameObject> alertPanel;  // the whole dialog, with the full-screen tap area
    engine::Ref<engine::GameObject> titleBoxRect;
    engine::Ref<engine::Text> titleText;  // its parent object is the title box
    engine::Ref<engine::GameObject> dialogueBoxRect;
    engine::Ref<engine::Text> messageText;
    int paddingPercentageHorizontal = 20;
    std::function<void()> Yes;
    std::function<void()> No;
    engine::RoutineHandle alertCoroutine;
    engine::Ref<engine::Button> yesButton;
    engine::Ref<engine::Button> noButton;
    engine::Ref<engine::Button> okayButton;
    // A message that waits for the player is up; it stops an auto-hide from closing the box.
    bool showAlertCalled = false;
    engine::Ref<engine::GameObject> canvasRect;
    engine::Ref<engine::Text> tempText;

    void ShowAlert(const std::string& title, const std::string& message);
    void ShowAlert_Ok(const std::string& title, const std::string& message);
    void ShowAlert_YesNo(const std::string& title, const std::string& message, std::function<void()> yes,
                         std::function<void()> no);
    void ShowAlert_AutoHide(const std::string& title, const std::string& message, float maxDisplayTime);
    void HideAlert();
    void OnClick_YesButton();
    void OnClick_NoButton();

    // The box's width: the canvas width less the horizontal margins.
    float maximumWidth() const;

    static void describe(engine::Layout<AlertMessage>& l);

  protected:
    void awake() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;

  private:
    enum class Buttons { None, Ok, YesNo };
    void prepare(const std::string& title, const std::string& message, Buttons buttons, bool closeOnTap);
    void setCloseOnTap(bool closes);
    void showBox();
    engine::Routine autoHide(float maxDisplayTime);

    engine::Ref<PointerClickListener> tapListener_;
    int tapHandler_ = 0;
    std::string message_;  // what the box is sized for, shown or not
};
