#include "app/window/input_bindings.h"

#include <functional>
#include <nlohmann/json.hpp>

#include "engine/log.h"

namespace app::window {

InputBindings::InputBindings()
    : padButtons_{{"a", "space"},         {"b", "h"},           {"start", "escape"},
                  {"back", "escape"},     {"dpup", "up"},       {"dpdown", "down"},
                  {"dpleft", "left"},     {"dpright", "right"}, {"righttrigger", "up"},
                  {"lefttrigger", "down"}},
      padAxes_{{"leftx", {"Horizontal", false}}, {"lefty", {"Vertical", true}}} {}

namespace {
void badEntry(const std::string& file, const std::string& key, const std::string& what) {
    engine::Log::error("Settings \"" + file + "\": \"input." + key + "\" " + what + "; the entry is skipped");
}

// Hands each "from": "to" pair of section[name] to `store`.
using Store = std::function<void(const std::string& from, const std::string& to, const std::string& key)>;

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
    auto it = keys_.find(physicalKey);
    return it == keys_.end() ? std::string(physicalKey) : it->second;
}

std::string InputBindings::padButtonKey(std::string_view button) const {
    auto it = padButtons_.find(button);
    return it == padButtons_.end() ? std::string() : it->second;
}

InputBindings::AxisTarget InputBindings::padAxis(std::string_view axis) const {
    auto it = padAxes_.find(axis);
    return it == padAxes_.end() ? AxisTarget{} : it->second;
}

}  // namespace app::window
