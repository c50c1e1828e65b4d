/*
 * Lets keys press on-screen buttons. A table binds button names to keys, the settings can move
 * single buttons to other keys, and ButtonKeys::target turns a pressed key into the button it
 * should press among the elements on screen. Several buttons may share a key, since only one that
 * a pointer could press right now is chosen. Return and Space also confirm dialogs, through a
 * separate ordered list of names.
 */
#include "app/window/button_keys.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/widgets.h"

namespace app::window {

namespace {

// One row a control; a new control (another mode's button) is one more row.
std::vector<ButtonKeyRow> defaultRows() {
    // Names must match the scene objects exactly, including case. Buttons that replace one
    // another, such as pickdooropen and pickdoorclose, share a row, so one key works as a toggle.
    // The last row lists no buttons: keyOf can never match it, and levelButtonKey supplies those
    // digits instead.
    return {
        {"Engine on/off", "e", "x", {"enginebtn"}},
        {"Doors", "f", "y", {"pickdooropen", "pickdoorclose", "dooropen"}},
        {"Board the bus", "b", "", {"drivebtn"}},
        {"Horn", "h", "b", {"hornbtn", "horn1btn"}},
        {"Horn 2", "j", "", {"horn2btn"}},
        {"Horn 3", "k", "", {"horn3btn"}},
        {"Horn 4", "u", "", {"horn4btn"}},
        {"Lights", "l", "dpup", {"headlightOnButton", "headlightOffButton"}},
        {"Fog", "g", "", {"fogonbtn", "fogoffbtn"}},
        {"Left indicator", "z", "leftshoulder", {"indicatorleftbtn"}},
        {"Right indicator", "x", "rightshoulder", {"indicatorrightbtn"}},
        {"Look around / back", "v", "rightstick", {"dragonbtn", "dragoffbtn"}},
        {"Cruise on/off", "c", "dpdown", {"cruizebtn", "cruiseoffbtn"}},
        {"Photo", "p", "touchpad", {"photobtn", "PhotoButton"}},
        {"Skip", "tab", "back", {"skipbtn", "skpbtn"}},
        {"Faster (2x)", "t", "", {"Anime2XButton", "fastbtn", "btn2x"}},
        {"Speed limit 1", "1", "", {"speed1xbtn"}},
        {"Speed limit 2", "2", "", {"speed2xbtn"}},
        {"Speed limit 3", "3", "", {"speed3xbtn"}},
        {"Day", "7", "", {"daybtn", "weatherButtons0"}},
        {"Evening / night", "8", "", {"eveningbtn", "weatherButtons2"}},
        {"Rain", "9", "", {"rainbtn", "weatherButtons1"}},
        {"Snow", "0", "", {"snowbtn"}},
        {"Announcement 1", "f5", "", {"elanbuttons0"}},
        {"Announcement 2", "f6", "", {"elanbuttons1"}},
        {"Announcement 3", "f7", "", {"elanbuttons2"}},
        {"Announcement 4", "f8", "", {"elanbuttons3"}},
        {"Announcement 5", "f9", "", {"elanbuttons4"}},
        {"Sound on/off", "m", "", {"soundonbtn", "soundoffbtn", "SoundOnButton", "SoundOffButton"}},
        {"Pause / resume / back",
         "escape",
         "start",
         {"pausebtn", "pauseadgo", "resumebtn", "BackButton", "SettingsClose", "ExitNo", "CloseButton",
          "weatherpanelBack", "rateuslaterbtn", "instruction0close", "instruction1close", "instruction2close",
          "KeysClose", "ExitButton", "photocancelbtn"}},
        {"Restart the level",
         "backspace",
         "",
         {"resetbtn", "pauserestartbtn", "completerestartbtn", "failrestartbtn", "failretrybtn"}},
        {"Home", "home", "", {"pausehomebtn", "completehomebtn", "failhomebtn", "levelsbtn"}},
        {"Give up", "delete", "", {"giveupbtn", "pausefailbtn"}},
        {"Watch an ad", "w", "", {"pickwithad", "pauseadbtn", "claimdoublebtn", "doublebtn"}},
        {"Pay coins", "o", "", {"pickwithcoins", "bonusbtn", "claimrewardbtn"}},
        {"Previous", "left", "dpleft", {"Leftbtn", "LeftButton"}},
        {"Next", "right", "dpright", {"Rightbtn", "RightButton"}},
        {"Level 1 … 9", "1 … 9", "", {}},
    };
}

// What Return and Space take in a dialog when the pointer is on no button.
std::vector<std::string> defaultDialogButtons() {
    // The order is the priority: target takes the first name that can be pressed, so nextbtn wins
    // over resumebtn when both are. A name may also stand in a row above; skipbtn answers to Tab
    // as well as to Return and Space.
    return {"nextbtn",
            "photosavebtn",
            "resumebtn",
            "Continue",
            "RewardContinue",
            "claimButton",
            "okayButton",
            "OkButton",
            "Done",
            "ConfirmProfile",
            "Panel0Ok",
            "Panel1Ok",
            "rewardbtn",
            "claimbtn",
            "selectButton",
            "Play",
            "LoadingPlay",
            "PlayButton",
            "DaymodeButton",
            "LevelButton0",
            "drivebtn",
            "instruction0close",
            "instruction1close",
            "instruction2close",
            "skipbtn",
            "skpbtn"};
}

// Level buttons "LevelButton0" … "LevelButton8" take the digits 1 … 9.
std::string levelButtonKey(std::string_view button) {
    constexpr std::string_view prefix = "LevelButton";
    // Exactly one character must follow the prefix, so LevelButton10 gets no key.
    if (button.size() != prefix.size() + 1 || button.substr(0, prefix.size()) != prefix) return {};
    char digit = button.back();
    if (digit < '0' || digit > '8') return {};
    // The names count from 0 and the keys from 1: LevelButton0 gives "1" and LevelButton8 gives
    // "9".
    return std::string(1, static_cast<char>(digit + 1));
}

bool isConfirmKey(std::string_view key) {
    return key == "return" || key == "space";
}

}  // namespace

ButtonKeys::ButtonKeys() : rows_(defaultRows()), defaults_(defaultDialogButtons()) {}

// Merges a settings section of button name to key name into the moved bindings. It can run more
// than once, and a later entry for the same button replaces the earlier one. Neither name is
// checked against the table, so a misspelt button is stored and simply never matches.
void ButtonKeys::apply(const nlohmann::json& section, const std::string& file) {
    if (!section.is_object()) {
        engine::Log::error("Settings \"" + file +
                           "\": \"input.buttons\" must be an object of names; the entry is skipped");
        return;
    }
    for (const auto& [button, key] : section.items()) {
        // The type is tested first because reading a non-string value as a string would throw. A
        // bad entry is logged and skipped, leaving that button's previous key and the other
        // entries in force.
        if (!key.is_string() || key.get<std::string>().empty()) {
            engine::Log::error("Settings \"" + file + "\": \"input.buttons." + button +
                               "\" must be a key name, found " + key.dump() + "; the entry is skipped");
            continue;
        }
        moved_[button] = key.get<std::string>();
    }
}

// A moved button answers only to its new key: its row is no longer consulted, while the other
// buttons of that row keep theirs. An empty result means that the button has no key.
std::string ButtonKeys::keyOf(std::string_view button) const {
    if (auto it = moved_.find(button); it != moved_.end()) return it->second;
    for (const ButtonKeyRow& row : rows_)
        if (std::find(row.buttons.begin(), row.buttons.end(), button) != row.buttons.end()) return row.key;
    return levelButtonKey(button);
}

// A key may press only what a click could: the button must be pressable, and the pointer test at
// its centre must find that same object. A button whose centre lies under a panel is therefore
// left alone.
bool reachable(const std::vector<UiElement>& elements, const UiElement& element) {
    auto button = element.object ? element.object->get<engine::Button>() : engine::Ref<engine::Button>();
    if (!button || !button->pressable()) return false;
    return pointerTarget(elements, element.rect.centreX(), element.rect.centreY()) == element.object;
}

// Gives the object to press, or an empty reference when the key has nothing to do. Return and
// Space try the hovered button, then buttons bound to them by the settings, then the dialog names;
// other keys use only their bindings.
engine::Ref<engine::GameObject> ButtonKeys::target(const std::vector<UiElement>& elements,
                                                   std::string_view key,
                                                   const engine::Ref<engine::GameObject>& hovered) const {
    // A hovered object that is gone from the list or cannot be pressed does not block the key; the
    // search goes on below.
    if (isConfirmKey(key) && hovered) {
        for (const UiElement& e : elements)
            if (e.object == hovered && reachable(elements, e)) return hovered;
    }
    // Searched from the end of the list, so when several buttons share the key, the last one that
    // can be pressed wins. This is how "1" can serve both speed1xbtn and LevelButton0.
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        if (!it->object || keyOf(it->object->name()) != key) continue;
        if (reachable(elements, *it)) return it->object;
    }
    if (!isConfirmKey(key)) return {};
    // The names are the outer loop, so a name's rank counts for more than its place in the element
    // list.
    for (const std::string& name : defaults_) {
        for (auto it = elements.rbegin(); it != elements.rend(); ++it)
            if (it->object && it->object->name() == name && reachable(elements, *it)) return it->object;
    }
    return {};
}

// The short label for a key: "escape" becomes "Esc", and a key without an entry is put in
// capitals, so "f5" becomes "F5".
std::string keyHint(std::string_view key) {
    static const std::map<std::string, std::string, std::less<>> named = {
        {"escape", "Esc"},         {"return", "Enter"},    {"space", "Space"},      {"tab", "Tab"},
        {"backspace", "Bksp"},     {"delete", "Del"},      {"home", "Home"},        {"left", "\xe2\x86\x90"},
        {"right", "\xe2\x86\x92"}, {"up", "\xe2\x86\x91"}, {"down", "\xe2\x86\x93"}};
    if (auto it = named.find(key); it != named.end()) return it->second;
    std::string out(key);
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char can hold.
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace app::window
