/*
 * Translates physical keys, pad buttons and pad axes into the names the game reads, and back again
 * for the list of controls. The constructor fills in the defaults, apply lays a settings section
 * over them, and the lookups read the merged maps. In the key and pad maps apply overwrites only
 * the entries it finds, so it can run several times, with later documents winning name by name.
 * The reverse lookups scan the same maps, so describeKeys follows rebound keys.
 */
#include "app/window/input_bindings.h"

#include <functional>
#include <nlohmann/json.hpp>

#include "engine/log.h"

namespace app::window {

InputBindings::InputBindings()
    : padButtons_{{"a", "space"}, {"righttrigger", "up"}, {"lefttrigger", "down"}, {"leftstick", "r"}},
      padAxes_{{"leftx", {"Horizontal", false}}, {"lefty", {"Vertical", true}}} {
    // These rows come after the fixed defaults and may replace them. Of the axes set above,
    // "lefty" is inverted because SDL counts a stick pushed down as positive.
    for (const ButtonKeyRow& row : buttons_.rows())
        if (!row.pad.empty()) padButtons_[row.pad] = row.key;
}

namespace {
void badEntry(const std::string& file, const std::string& key, const std::string& what) {
    engine::Log::error("Settings \"" + file + "\": \"input." + key + "\" " + what + "; the entry is skipped");
}

// Hands each "from": "to" pair of section[name] to `store`.
using Store = std::function<void(const std::string& from, const std::string& to, const std::string& key)>;

// A bad entry is logged and passed over while the rest still load: {"j": 5, "l": "right"} under
// "keys" logs "input.keys.j" and stores only l. A missing section is no error.
void readMap(const nlohmann::json& section, const char* name, const std::string& file, const Store& store) {
    auto it = section.find(name);
    if (it == section.end()) return;
    if (!it->is_object()) {
        badEntry(file, name, "must be an object of names");
        return;
    }
    for (const auto& [from, to] : it->items()) {
        std::string key = std::string(name) + "." + from;
        if (!to.is_string()) {
            badEntry(file, key, "must be a name, found " + to.dump());
            continue;
        }
        store(from, to.get<std::string>(), key);
    }
}
}  // namespace

void InputBindings::apply(const nlohmann::json& section, const std::string& file) {
    if (!section.is_object()) {
        engine::Log::error("Settings \"" + file + "\": \"input\" must be an object; default keys are used");
        return;
    }
    readMap(section, "keys", file,
            [&](const std::string& from, const std::string& to, const std::string&) { keys_[from] = to; });
    if (auto buttons = section.find("buttons"); buttons != section.end()) buttons_.apply(*buttons, file);
    auto pad = section.find("pad");
    if (pad == section.end()) return;
    if (!pad->is_object()) {
        badEntry(file, "pad", "must be an object");
        return;
    }
    readMap(*pad, "buttons", file, [&](const std::string& from, const std::string& to, const std::string&) {
        padButtons_[from] = to;
    });
    readMap(*pad, "axes", file, [&](const std::string& from, const std::string& to, const std::string& key) {
        // "-Vertical" becomes Vertical, inverted. An empty name is kept and cuts the stick off,
        // while a lone "-" is refused. The whole target is replaced, so plain "Vertical" on
        // "lefty" also drops the default inversion.
        bool inverted = !to.empty() && to[0] == '-';
        std::string axis = inverted ? to.substr(1) : to;
        if (inverted && axis.empty()) {
            badEntry(file, "pad." + key, "names no axis");
            return;
        }
        padAxes_[from] = {axis, inverted};
    });
}

std::string InputBindings::gameKey(std::string_view physicalKey) const {
    // The lookup takes one step only: with j set to left and left set to a, j gives left, not a.
    auto it = keys_.find(physicalKey);
    return it == keys_.end() ? std::string(physicalKey) : it->second;
}

std::string InputBindings::padButtonKey(std::string_view button) const {
    auto it = padButtons_.find(button);
    return it == padButtons_.end() ? std::string() : it->second;
}

std::string InputBindings::padButtonFor(std::string_view gameKey) const {
    // Several buttons may press one key; the map is sorted, so the alphabetically first is
    // returned.
    for (const auto& [button, key] : padButtons_)
        if (key == gameKey) return button;
    return {};
}

std::string InputBindings::physicalKeyFor(std::string_view gameKey) const {
    for (const auto& [physical, key] : keys_)
        if (key == gameKey) return physical;
    return std::string(gameKey);
}

InputBindings::AxisTarget InputBindings::padAxis(std::string_view axis) const {
    auto it = padAxes_.find(axis);
    return it == padAxes_.end() ? AxisTarget{} : it->second;
}

std::vector<std::string> InputBindings::describeKeys() const {
    auto line = [&](const std::string& control, const std::string& key, const std::string& extra) {
        std::string pad = padButtonFor(key);
        std::string out = control + ": " + keyHint(physicalKeyFor(key)) + extra;
        if (!pad.empty()) out += ", pad " + pad;
        return out;
    };
    std::vector<std::string> out = {
        line("Accelerate", "up", " / W"),
        line("Brake, reverse", "down", " / S"),
        "Steer: " + keyHint(physicalKeyFor("left")) + " " + keyHint(physicalKeyFor("right")) +
            " / A D, left stick",
        line("Handbrake, OK", "space", ""),
        line("OK", "return", ""),
        line("Bus back on the road", "r", ""),
    };
    // A row without buttons prints its key text as it stands; the others go through line, which
    // looks up the moved key and the pad button.
    for (const ButtonKeyRow& row : buttons_.rows())
        out.push_back(row.buttons.empty() ? row.control + ": " + row.key : line(row.control, row.key, ""));
    out.push_back("Full screen: F11,  screenshot: F12,  frame stats: F3");
    return out;
}

}  // namespace app::window
