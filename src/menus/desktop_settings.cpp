/*
 * Runs the settings rows for the full-screen ads switch and the key list. The ads setting itself
 * lives in the ads module; this class only writes it, notes the change in the transcript and
 * redraws the buttons from it. The key panel starts hidden and is filled afresh each time it
 * opens.
 */
#include "menus/desktop_settings.h"

#include "ads/full_screen_ads_switch.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "menus/key_list.h"

void DesktopSettings::start() {
    showAdsSwitch();
    if (keysPanel) keysPanel->setActive(false);
}

// Reads the setting back rather than taking an argument, so the setters must store the new value
// before calling this.
void DesktopSettings::showAdsSwitch() {
    bool on = ads::fullScreenAdsOn();
    if (adsOnButton) adsOnButton->interactable = !on;
    if (adsOffButton) adsOffButton->interactable = on;
}

void DesktopSettings::AdsOn() {
    ads::setFullScreenAdsOn(true);
    engine::Engine::current().transcript().add("settings", "full-screen ads on");
    showAdsSwitch();
}

void DesktopSettings::AdsOff() {
    ads::setFullScreenAdsOn(false);
    engine::Engine::current().transcript().add("settings", "full-screen ads off");
    showAdsSwitch();
}

void DesktopSettings::ShowKeys() {
    if (!keysPanel) {
        engine::Log::error("DesktopSettings: no keys panel is set; the key list is not shown");
        return;
    }
    const auto& lines = menus::keyList();
    std::string left, right;
    if (lines.empty()) {
        left = "The keys are listed where the game runs in its window.";
    } else {
        // Rounded up so the left column takes the odd line: 5 lines put 3 on the left and 2 on the
        // right.
        size_t half = (lines.size() + 1) / 2;
        for (size_t i = 0; i < lines.size(); ++i) (i < half ? left : right) += lines[i] + "\n";
    }
    // Either column may be absent from the layout; the panel still opens with the other.
    if (keysLeft) keysLeft->text = left;
    if (keysRight) keysRight->text = right;
    keysPanel->setActive(true);
}

void DesktopSettings::HideKeys() {
    if (keysPanel) keysPanel->setActive(false);
}

void DesktopSettings::describe(engine::Layout<DesktopSettings>& l) {
    l.field(COACHLINE_FIELD(DesktopSettings, adsOnButton));
    l.field(COACHLINE_FIELD(DesktopSettings, adsOffButton));
    l.field(COACHLINE_FIELD(DesktopSettings, keysPanel));
    l.field(COACHLINE_FIELD(DesktopSettings, keysLeft));
    l.field(COACHLINE_FIELD(DesktopSettings, keysRight));
    l.op("AdsOn", &DesktopSettings::AdsOn);
    l.op("AdsOff", &DesktopSettings::AdsOff);
    l.op("ShowKeys", &DesktopSettings::ShowKeys);
    l.op("HideKeys", &DesktopSettings::HideKeys);
}
