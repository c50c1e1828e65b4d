/*
 * Runs one shared dialog in several forms. Each Show method sets or clears showAlertCalled and has
 * prepare fill the texts, buttons and tap area; showBox then reveals and sizes the panel. The flag
 * separates messages that wait for the player from the timed one: autoHide checks it every frame
 * and gives up once a waiting message has taken over. Taps, buttons and the timer all close the
 * box through HideAlert, which clears the flag.
 */
#include "services/alert_message.h"
#include "engine/run_context.h"

#include "engine/log.h"
#include "engine/time.h"
#include "engine/ui_rect.h"
#include "services/text_layout.h"

void AlertMessage::awake() {
    if (Instance && Instance.get() != this) {
        // A second message box removes its whole object and returns before it can replace
        // Instance.
        object().destroy();
        return;
    }
    Instance = *this;
}

void AlertMessage::start() {
    if (auto* yes = yesButton.get()) yes->clicked.add(*this, [this] { OnClick_YesButton(); });
    if (auto* no = noButton.get()) no->clicked.add(*this, [this] { OnClick_NoButton(); });
    // OK has no callback of its own; it just closes the box.
    if (auto* okay = okayButton.get()) okay->clicked.add(*this, [this] { HideAlert(); });
}

void AlertMessage::onEnable() {
    setCloseOnTap(true);
}

void AlertMessage::onDisable() {
    setCloseOnTap(false);
}

void AlertMessage::setCloseOnTap(bool closes) {
    if (!alertPanel) return;
    if (!tapListener_) {
        // The listener is found or added on first use and then kept for later calls.
        tapListener_ = alertPanel->get<PointerClickListener>();
        if (!tapListener_) tapListener_ = alertPanel->add<PointerClickListener>();
    }
    // Removing the old handler first means that repeated calls, such as onEnable followed by
    // ShowAlert, never leave two handlers on one tap. An id of 0 stands for no handler.
    if (tapHandler_) tapListener_->clicked.remove(tapHandler_);
    tapHandler_ = 0;
    // Switched off rather than destroyed: destroying waits for the end of the
    // frame, and the next message may want the tap area back before then.
    tapListener_->setEnabled(closes);
    if (closes) tapHandler_ = tapListener_->clicked.add(*this, [this] { HideAlert(); });
}

void AlertMessage::prepare(const std::string& title, const std::string& message, Buttons buttons,
                           bool closeOnTap) {
    // Kept apart from the widget because showBox measures this string even when there is no
    // messageText.
    message_ = message;
    if (auto* t = titleText.get()) t->text = title;
    if (auto* t = messageText.get()) t->text = message;
    if (engine::GameObject* titleBox = titleText ? titleText->object().parent() : nullptr)
        titleBox->setActive(!title.empty());
    setCloseOnTap(closeOnTap);
    auto showButton = [](const engine::Ref<engine::Button>& button, bool shown) {
        if (auto* b = button.get()) b->object().setActive(shown);
    };
    showButton(yesButton, buttons == Buttons::YesNo);
    showButton(noButton, buttons == Buttons::YesNo);
    showButton(okayButton, buttons == Buttons::Ok);
}

void AlertMessage::ShowAlert(const std::string& title, const std::string& message) {
    // Makes a running autoHide stop at its next check instead of closing this message.
    showAlertCalled = true;
    prepare(title, message, Buttons::None, true);
    showBox();
}

void AlertMessage::ShowAlert_Ok(const std::string& title, const std::string& message) {
    showAlertCalled = true;
    prepare(title, message, Buttons::Ok, false);
    showBox();
}

void AlertMessage::ShowAlert_YesNo(const std::string& title, const std::string& message,
                                   std::function<void()> yes, std::function<void()> no) {
    showAlertCalled = true;
    prepare(title, message, Buttons::YesNo, false);
    // These replace the callbacks of the previous question and stay set until the next one.
    Yes = std::move(yes);
    No = std::move(no);
    showBox();
}

void AlertMessage::ShowAlert_AutoHide(const std::string& title, const std::string& message,
                                      float maxDisplayTime) {
    // Cleared first, or the new autoHide would stop at its very first check.
    showAlertCalled = false;
    prepare(title, message, Buttons::None, true);
    // An earlier timer left running would close the new message too soon.
    if (alertCoroutine) stopRoutine(alertCoroutine);
    alertCoroutine = startRoutine(autoHide(maxDisplayTime));
}

engine::Routine AlertMessage::autoHide(float maxDisplayTime) {
    showBox();
    // Game time: a paused game keeps the message up until it is tapped or replaced.
    for (float elapsed = 0; elapsed < maxDisplayTime;) {
        if (showAlertCalled) co_return;
        co_await engine::nextFrame();
        elapsed += engine::Time::deltaTime();
    }
    // The flag is tested again because a waiting message may have arrived during the last wait,
    // after the check inside the loop.
    if (!showAlertCalled) HideAlert();
}

float AlertMessage::maximumWidth() const {
    float canvasWidth = engine::UiRect::kCanvasWidth;
    if (canvasRect && canvasRect->rect)
        canvasWidth = canvasRect->rect->size.x;
    else
        engine::Log::error("AlertMessage.canvasRect has no screen rectangle; the box is sized to the " +
                           std::to_string(static_cast<int>(canvasWidth)) + "-wide reference canvas");
    // The percentage covers both margins together: a canvas 1000 wide with a padding of 20 gives a
    // box of 800.
    return canvasWidth * (1.0f - static_cast<float>(paddingPercentageHorizontal) / 100.0f);
}

void AlertMessage::showBox() {
    // Shown before the size is worked out, so a missing box rectangle costs only the sizing and
    // the message still appears.
    alertPanel.show();
    if (!dialogueBoxRect) {
        engine::Log::error("AlertMessage.dialogueBoxRect is not set; the message box keeps its size");
        return;
    }
    auto& box = dialogueBoxRect->rect;
    // An object without a screen rectangle gets a default one here, so that there is a size to set
    // below.
    if (!box) box.emplace();
    // The height is worked out at the new width directly, so one pass sizes the box.
    const float width = maximumWidth();
    // Without its text widget the box is sized as one made with the default font would be.
    const int fontSize = messageText ? messageText->fontSize : engine::Text().fontSize;
    box->size = {width, services::preferredTextHeight(message_, fontSize, width)};
    // Screen rectangles do not stretch with their parent: a message inside the box takes its size.
    if (messageText && messageText->object().parent() == dialogueBoxRect.get())
        messageText->object().rect = box;
}

void AlertMessage::HideAlert() {
    showAlertCalled = false;
    alertPanel.hide();
}

void AlertMessage::OnClick_YesButton() {
    // Calling an empty std::function throws, so a question asked without a callback just closes.
    if (Yes) Yes();
    HideAlert();
}

void AlertMessage::OnClick_NoButton() {
    if (No) No();
    HideAlert();
}

// Yes and No are not listed, since they are callbacks handed over in code by ShowAlert_YesNo.
void AlertMessage::describe(engine::Layout<AlertMessage>& l) {
    l.field(COACHLINE_FIELD(AlertMessage, alertPanel));
    l.field(COACHLINE_FIELD(AlertMessage, titleBoxRect));
    l.field(COACHLINE_FIELD(AlertMessage, titleText));
    l.field(COACHLINE_FIELD(AlertMessage, dialogueBoxRect));
    l.field(COACHLINE_FIELD(AlertMessage, messageText));
    l.field(COACHLINE_FIELD(AlertMessage, paddingPercentageHorizontal));
    l.field(COACHLINE_FIELD(AlertMessage, yesButton));
    l.field(COACHLINE_FIELD(AlertMessage, noButton));
    l.field(COACHLINE_FIELD(AlertMessage, okayButton));
    l.field(COACHLINE_FIELD(AlertMessage, canvasRect));
    l.field(COACHLINE_FIELD(AlertMessage, tempText));
    l.op("HideAlert", &AlertMessage::HideAlert);
    l.op("OnClick_YesButton", &AlertMessage::OnClick_YesButton);
    l.op("OnClick_NoButton", &AlertMessage::OnClick_NoButton);
}

// Each run starts from these values (engine::RunContext).
COACHLINE_RUN_VALUE(AlertMessage::Instance);
