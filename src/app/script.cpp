#include "app/script.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <limits>
#include <map>
#include <ostream>
#include <sstream>

#include "app/autoplay.h"
#include "engine/colliders.h"
#include "engine/collision.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/saved_store.h"
#include "engine/scene_manager.h"
#include "engine/widgets.h"
#include "platform/mediation_sdk.h"

namespace app {

namespace {

using engine::GameObject;
using engine::Ref;

std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

std::vector<std::string> split(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// What follows the first `count` words of a line, as written.
std::string after(const std::string& line, size_t count) {
    size_t pos = 0;
    for (size_t i = 0; i < count; ++i) {
        pos = line.find_first_not_of(" \t", pos);
        if (pos == std::string::npos) return {};
        pos = line.find_first_of(" \t", pos);
        if (pos == std::string::npos) return {};
    }
    pos = line.find_first_not_of(" \t", pos);
    return pos == std::string::npos ? std::string() : line.substr(pos);
}

bool number(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size() && std::isfinite(out);
}

bool integer(const std::string& s, long long& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Each command: the fewest and most words it takes (the command included);
// a maximum of 0 means the last argument runs to the end of the line.
struct Shape {
    size_t min;
    size_t max;
};
const std::map<std::string, Shape, std::less<>> kCommands = {
    {"wait", {2, 2}},   {"tap", {2, 2}},        {"call", {2, 3}},       {"load", {2, 0}},
    {"enter", {2, 2}},  {"leave", {2, 2}},      {"collide", {2, 2}},    {"network", {2, 2}},
    {"memory", {2, 2}}, {"background", {1, 1}}, {"foreground", {1, 1}}, {"clock", {2, 2}},
    {"store", {5, 0}},  {"type", {3, 0}},       {"expect", {3, 0}},     {"screenshot", {2, 0}},
    {"ad", {2, 2}},     {"autoplay", {1, 1}},
};

std::string checkLine(const ScriptLine& l) {
    const std::string& cmd = l.words[0];
    auto it = kCommands.find(cmd);
    if (it == kCommands.end()) return "unknown command \"" + cmd + "\"";
    if (l.words.size() < it->second.min || (it->second.max && l.words.size() > it->second.max))
        return "wrong number of arguments for \"" + cmd + "\"";
    double d;
    long long n;
    if (cmd == "wait" && (!number(l.words[1], d) || d < 0)) return "wait needs a number of seconds";
    if (cmd == "network" && l.words[1] != "on" && l.words[1] != "off") return "network takes on or off";
    if (cmd == "ad" && l.words[1] != "close" && l.words[1] != "click") return "ad takes close or click";
    if (cmd == "memory" && (!integer(l.words[1], n) || n <= 0))
        return "memory needs a whole number of megabytes";
    if (cmd == "clock" &&
        ((l.words[1][0] != '+' && l.words[1][0] != '-') || !number(l.words[1].substr(1), d)))
        return "clock takes +HOURS or -HOURS";
    if (cmd == "call" && l.words[1].find('.') == std::string::npos) return "call takes TYPE.OPERATION";
    if (cmd == "store") {
        if (l.words[1] != "set") return "store takes: set KEY int|float|text VALUE";
        const std::string& type = l.words[3];
        std::string value = after(l.text, 4);
        if (type == "int") {
            if (!integer(value, n) || n < std::numeric_limits<int>::min() ||
                n > std::numeric_limits<int>::max())
                return "store set: \"" + value + "\" is not a 32-bit integer";
        } else if (type == "float") {
            if (!number(value, d)) return "store set: \"" + value + "\" is not a number";
        } else if (type != "text") {
            return "store set: the type is int, float or text";
        }
    }
    if (cmd == "expect") {
        static const std::map<std::string, size_t, std::less<>> kExpects = {
            {"scene", 3}, {"shown", 3},        {"hidden", 3},
            {"text", 3},  {"interactable", 3}, {"not-interactable", 3},
            {"store", 4}, {"trace", 3},        {"no-trace", 3}};
        auto e = kExpects.find(l.words[1]);
        if (e == kExpects.end()) return "unknown expectation \"" + l.words[1] + "\"";
        if (l.words.size() < e->second) return "wrong number of arguments for \"expect " + l.words[1] + "\"";
        bool runsToEnd = l.words[1] == "text" || l.words[1] == "trace" || l.words[1] == "no-trace" ||
                         l.words[1] == "scene" || l.words[1] == "store";
        if (!runsToEnd && l.words.size() != e->second)
            return "wrong number of arguments for \"expect " + l.words[1] + "\"";
    }
    return {};
}

Ref<GameObject> findAny(const std::string& name) {
    return engine::SceneManager::find(name, true);
}

bool anyShown(const std::string& name, bool& exists) {
    exists = false;
    bool shown = false;
    engine::SceneManager::forEachObject([&](GameObject& o) {
        if (o.name() != name) return true;
        exists = true;
        shown = o.activeInHierarchy();
        return !shown;
    });
    return shown;
}

}  // namespace

std::string Script::parse(const std::string& text) {
    lines_.clear();
    std::istringstream in(text);
    std::string raw;
    for (int number = 1; std::getline(in, raw); ++number) {
        std::string t = trim(raw);
        if (t.empty() || t[0] == '#') continue;
        ScriptLine l{number, t, split(t), {}};
        if (std::string problem = checkLine(l); !problem.empty())
            return "line " + std::to_string(number) + ": " + problem;
        lines_.push_back(std::move(l));
    }
    return {};
}

ScriptRunner::ScriptRunner(engine::Engine& engine, double fps, std::string scriptName, std::ostream& out)
    : engine_(engine), fps_(fps > 0 ? fps : 60), name_(std::move(scriptName)), out_(out) {}

int ScriptRunner::run(const Script& script) {
    for (const auto& line : script.lines()) {
        std::string found;
        bool ok = execute(line, found);
        // A scene load a command asked for happens once the command is done.
        if (engine_.scenes().hasPending()) engine_.scenes().applyPending();
        if (!ok) {
            out_ << name_ << ":" << line.number << ": " << line.text << ": " << found << "\n";
            return 1;
        }
        if (engine_.quitRequested()) break;
    }
    engine_.store().flush();
    return 0;
}

bool ScriptRunner::sendToZone(const std::string& how, const std::string& tag, std::string& found) {
    Ref<GameObject> player = engine::SceneManager::findWithTag("Player");
    if (!player) {
        found = "no shown object tagged \"Player\"";
        return false;
    }
    // Entering and leaving aim at the nearest shown trigger zone with the tag;
    // only where none has one does any tagged object stand in for the zone.
    auto isZone = [](const GameObject& o) {
        for (const auto& c : o.components())
            if (auto* collider = dynamic_cast<const engine::Collider*>(c.get());
                collider && collider->isTrigger && collider->isActiveAndEnabled())
                return true;
        return false;
    };
    Ref<GameObject> zone;
    bool zoneIsTrigger = false;
    float best = std::numeric_limits<float>::max();
    for (const auto& candidate : engine::SceneManager::findAllWithTag(tag)) {
        if (candidate == player) continue;
        bool trigger = how != "collide" && isZone(*candidate);
        if (zoneIsTrigger && !trigger) continue;
        float d = engine::Vec3::distance(candidate->transform().position(), player->transform().position());
        if (d < best || (trigger && !zoneIsTrigger)) {
            best = d;
            zone = candidate;
            zoneIsTrigger = trigger;
        }
    }
    if (!zone) {
        found = "no shown object tagged \"" + tag + "\"";
        return false;
    }
    auto deliver = [&](GameObject& to, GameObject& other) {
        std::vector<Ref<engine::Component>> targets;
        for (const auto& c : to.components()) targets.emplace_back(*c);
        for (auto& t : targets) {
            if (!t) continue;
            if (how == "enter")
                engine::Lifecycle::triggerEnter(*t, other);
            else if (how == "leave")
                engine::Lifecycle::triggerExit(*t, other);
            else {
                engine::Collision hit{Ref<GameObject>(other), other.tag(), 10.0f,
                                      other.transform().position()};
                engine::Lifecycle::collisionEnter(*t, hit);
            }
        }
    };
    engine_.transcript().add("script", how + " \"" + tag + "\" (" + zone->name() + ")");
    deliver(*player, *zone);
    if (how != "collide" && zone && player) deliver(*zone, *player);
    return true;
}

bool ScriptRunner::execute(const ScriptLine& l, std::string& found) {
    const std::string& cmd = l.words[0];
    auto& scenes = engine_.scenes();
    if (cmd == "wait") {
        double seconds = std::stod(l.words[1]);
        auto frames = static_cast<long long>(std::llround(seconds * fps_));
        for (long long i = 0; i < frames && !engine_.quitRequested(); ++i)
            stepFrame_ ? stepFrame_(1.0 / fps_) : engine_.step(1.0 / fps_);
        return true;
    }
    if (cmd == "tap") {
        auto button = engine::Button::findPressable(l.words[1]);
        if (!button) {
            found = "no shown, interactable button named or bound to \"" + l.words[1] + "\"";
            return false;
        }
        engine_.transcript().add("script", "tap \"" + l.words[1] + "\"");
        button->press();
        return true;
    }
    if (cmd == "call") {
        auto dot = l.words[1].find('.');
        std::string type = l.words[1].substr(0, dot), op = l.words[1].substr(dot + 1);
        engine::OpArg arg;
        if (l.words.size() > 2) {
            long long n;
            double d;
            if (integer(l.words[2], n) && n >= std::numeric_limits<int>::min() &&
                n <= std::numeric_limits<int>::max())
                arg = static_cast<int>(n);
            else if (number(l.words[2], d))
                arg = static_cast<float>(d);
            else
                arg = l.words[2];
        }
        engine::Component* target = nullptr;
        engine::SceneManager::forEachObject([&](GameObject& o) {
            target = o.componentOfType(type);
            return target == nullptr;
        });
        if (!target) {
            found = "no component " + type + " in the loaded scenes";
            return false;
        }
        if (!target->type()->findOperation(op)) {
            found = type + " has no operation \"" + op + "\"";
            return false;
        }
        target->callOperation(op, arg);
        return true;
    }
    if (cmd == "load") {
        std::string scene = after(l.text, 1);
        if (!scenes.loadNow(scene)) {
            found = "no scene \"" + scene + "\" in the scene list";
            return false;
        }
        return true;
    }
    if (cmd == "autoplay") {
        std::ostringstream played;
        Autoplay autoplay(engine_, fps_);
        if (stepFrame_) autoplay.setFrameDriver(stepFrame_);
        const bool complete = autoplay.play("the loaded level", played) == 0;
        out_ << played.str();
        if (!complete) found = "the autoplay did not complete the loaded level";
        return complete;
    }
    if (cmd == "enter" || cmd == "leave" || cmd == "collide") return sendToZone(cmd, l.words[1], found);
    if (cmd == "network") {
        engine_.device().overrideReachability(l.words[1] == "on" ? engine::Reachability::ViaLocalAreaNetwork
                                                                 : engine::Reachability::NotReachable);
        return true;
    }
    if (cmd == "memory") {
        engine_.device().overrideMemoryMB(std::stoi(l.words[1]));
        return true;
    }
    if (cmd == "background" || cmd == "foreground") {
        bool back = cmd == "background";
        engine_.setFocused(!back);
        engine_.setPaused(back);
        return true;
    }
    if (cmd == "clock") {
        double hours = std::stod(l.words[1].substr(1)) * (l.words[1][0] == '-' ? -1 : 1);
        engine_.wallClock().advance(std::chrono::seconds(std::llround(hours * 3600)));
        return true;
    }
    if (cmd == "store") {
        const std::string& key = l.words[2];
        const std::string& type = l.words[3];
        std::string value = after(l.text, 4);
        auto& store = engine_.store();
        if (type == "int")
            store.setInt(key, std::stoi(value));
        else if (type == "float")
            store.setFloat(key, std::stof(value));
        else
            store.setString(key, value);
        return true;
    }
    if (cmd == "type") {
        Ref<GameObject> object = findAny(l.words[1]);
        auto field = object ? object->get<engine::InputField>() : Ref<engine::InputField>();
        if (!field || !field->isActiveAndEnabled() || !field->interactable) {
            found = "no shown, interactable input field on \"" + l.words[1] + "\"";
            return false;
        }
        field->type(after(l.text, 2));
        return true;
    }
    if (cmd == "ad") {
        // The player's hand on the full-screen ad on top: closed at once (a
        // rewarded ad before its reward), or clicked.
        auto& sdk = platform::MediationSdk::current();
        engine_.transcript().add("script", "ad " + l.words[1]);
        if (l.words[1] == "close" ? sdk.closeFullScreenAd() : sdk.clickFullScreenAd()) return true;
        found = "no full-screen ad is on the screen";
        return false;
    }
    if (cmd == "screenshot") {
        if (!screenshot_) {
            engine::Log::warning("screenshot needs the window; skipped in a headless run");
            return true;
        }
        std::string file = after(l.text, 1);
        if (!screenshot_(file)) {
            found = "the screenshot \"" + file + "\" cannot be written";
            return false;
        }
        return true;
    }
    return expect(l, found);
}

bool ScriptRunner::expect(const ScriptLine& l, std::string& found) {
    const std::string& what = l.words[1];
    const std::string& name = l.words[2];
    if (what == "scene") {
        std::string want = after(l.text, 2);
        const std::string& have = engine_.scenes().active().name();
        int wantIndex = engine_.scenes().buildIndexOf(want);
        if (have == want || (wantIndex >= 0 && wantIndex == engine_.scenes().active().buildIndex()))
            return true;
        found = "the scene is \"" + have + "\"";
        return false;
    }
    if (what == "shown" || what == "hidden") {
        bool exists = false;
        bool shown = anyShown(name, exists);
        if (!exists) {
            found = "no object named \"" + name + "\"";
            return false;
        }
        if (shown == (what == "shown")) return true;
        found = shown ? "it is shown" : "it is hidden";
        return false;
    }
    if (what == "text") {
        std::string want = after(l.text, 3);
        Ref<GameObject> object = findAny(name);
        if (!object) {
            found = "no object named \"" + name + "\"";
            return false;
        }
        std::string have;
        if (auto t = object->get<engine::Text>())
            have = t->text;
        else if (auto f = object->get<engine::InputField>())
            have = f->text();
        else {
            found = "\"" + name + "\" has no text";
            return false;
        }
        if (have == want) return true;
        found = "the text is \"" + have + "\"";
        return false;
    }
    if (what == "interactable" || what == "not-interactable") {
        Ref<GameObject> object = findAny(name);
        auto button = object ? object->get<engine::Button>() : Ref<engine::Button>();
        if (!button) {
            found = "no button on an object named \"" + name + "\"";
            return false;
        }
        if (button->interactable == (what == "interactable")) return true;
        found = button->interactable ? "it is interactable" : "it is not interactable";
        return false;
    }
    if (what == "store") {
        std::string want = after(l.text, 3);
        for (const auto& entry : engine_.store().entries()) {
            if (entry.key != name) continue;
            if (entry.valueText == want) return true;
            double a, b;
            if (entry.type == engine::StoredType::Float && number(want, a) && number(entry.valueText, b) &&
                static_cast<float>(a) == static_cast<float>(b))
                return true;
            found = "it holds " + std::string(engine::storedTypeName(entry.type)) + " " + entry.valueText;
            return false;
        }
        if (want == "absent") return true;
        found = "it is absent";
        return false;
    }
    if (what == "trace" || what == "no-trace") {
        std::string want = after(l.text, 2);
        bool has = engine_.transcript().contains(want);
        if (has == (what == "trace")) return true;
        found = has ? "the transcript has it" : "the transcript does not have it";
        return false;
    }
    found = "unknown expectation";
    return false;
}

}  // namespace app
