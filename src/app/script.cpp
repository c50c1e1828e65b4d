/*
 * Reads a test script and plays it against a running engine. Script::parse splits each line into
 * words and checks its form, so a badly formed script is refused before any command runs.
 * ScriptRunner::run then executes the lines in order, applies any scene load a command left
 * pending, and stops at the first line that fails, printing where and why. Because the form was
 * checked earlier, execute and expect convert words without testing them again, so the command
 * tables, checkLine and the branches in execute have to change together.
 */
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
#include "kit/autoplay_level.h"
#include "kit/vehicle_controller.h"
#include "platform/mediation_sdk.h"

namespace app {

namespace {

using engine::GameObject;
using engine::Ref;

// Clock steps and waits go up to ten years (of 365.25 days) either way.
constexpr double kTenYearsInHours = 10 * 365.25 * 24;
// 87660 hours and 315576000 seconds; checkLine's messages spell out both numbers, so they change
// along with these constants.
constexpr double kTenYearsInSeconds = kTenYearsInHours * 3600;

// The carriage return counts as blank so that files with Windows line ends read the same;
// std::getline has already removed the newline.
bool blank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::string trim(const std::string& s) {
    size_t b = 0;
    while (b < s.size() && blank(s[b])) ++b;
    size_t e = s.size();
    while (e > b && blank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// Splits a trimmed line into its words; a comment ends it. Empty on success,
// else what is wrong.
std::string tokenize(const std::string& line, ScriptLine& out) {
    // `line` must arrive trimmed: `starts` holds offsets into it, but rest() applies them to
    // out.text, and the two agree only while there is nothing to trim at the front. For `tap "Play
    // Now" # go` the words are tap and Play Now, the starts 0 and 4, and the text ends at the
    // closing quote.
    std::string text = line;
    size_t i = 0;
    while (i < text.size()) {
        if (blank(text[i])) {
            ++i;
            continue;
        }
        // A # opens a comment only where a word could begin: "a#b" stays one word, and a # inside
        // double quotes is kept.
        if (text[i] == '#') {
            text.resize(i);
            break;
        }
        const size_t start = i;
        // There is no escape, so a quoted word cannot contain a double quote. A pair of quotes
        // with nothing between them gives an empty word, and a quote in the middle of a word is an
        // ordinary character.
        if (text[i] == '"') {
            size_t close = text.find('"', i + 1);
            if (close == std::string::npos) return "a double quote is not closed";
            out.words.push_back(text.substr(i + 1, close - i - 1));
            i = close + 1;
            if (i < text.size() && !blank(text[i])) return "a closing double quote must end its word";
        } else {
            size_t end = i;
            while (end < text.size() && !blank(text[end])) ++end;
            out.words.push_back(text.substr(i, end - i));
            i = end;
        }
        // For a quoted word this is the position of the quote itself, which restName looks for.
        // `words` and `starts` always grow together.
        out.starts.push_back(start);
    }
    out.text = trim(text);
    return {};
}

// Unlike strtod, from_chars ignores the locale and takes no leading blank or plus sign. It does
// read "inf" and "nan", which isfinite then refuses.
bool number(std::string_view s, double& out) {
    if (s.empty()) return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

bool integer(std::string_view s, long long& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Read into a wider type first, so 3000000000 parses and is then refused by range. `out` is
// written only on success.
bool int32(std::string_view s, int& out) {
    long long n = 0;
    if (!integer(s, n) || n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        return false;
    out = static_cast<int>(n);
    return true;
}

// Converting a double beyond float's range is undefined, so callers test before they cast: 1e39 is
// refused, while 1e-50 passes and becomes 0.
bool fitsFloat(double d) {
    return std::fabs(d) <= std::numeric_limits<float>::max();
}

// "+1.5" or "-24": hours to move the wall clock by.
bool clockStep(const std::string& word, double& hours) {
    if (word.size() < 2 || (word[0] != '+' && word[0] != '-')) return false;
    // One sign only: "--1e300" would turn a refused step into a huge forward one.
    if (word[1] == '+' || word[1] == '-') return false;
    // The sign is taken off first, so a single limit on the size covers steps in both directions.
    if (!number(std::string_view(word).substr(1), hours) || hours > kTenYearsInHours) return false;
    if (word[0] == '-') hours = -hours;
    return true;
}

// A call's argument: a whole number that fits an int, else a number that
// fits a float, else the word as text.
enum class ArgumentKind { Int, Float, Text, TooLarge };
// "3" is an Int, "3.0" and "3000000000" are Floats, "1e39" is TooLarge and "abc" is Text. Quotes
// are gone by now, so a quoted "3" is an Int too. checkLine passes a null `out` to get the kind
// alone.
ArgumentKind callArgument(const std::string& word, engine::OpArg* out) {
    int n = 0;
    double d = 0;
    if (int32(word, n)) {
        if (out) *out = n;
        return ArgumentKind::Int;
    }
    if (number(word, d)) {
        if (!fitsFloat(d)) return ArgumentKind::TooLarge;
        if (out) *out = static_cast<float>(d);
        return ArgumentKind::Float;
    }
    if (out) *out = word;
    return ArgumentKind::Text;
}

// Each command: the fewest and most words it takes (the command included);
// a maximum of 0 means the last argument runs to the end of the line.
struct Shape {
    size_t min;
    size_t max;
};
// A new command needs an entry here, any checks of its words in checkLine, and a branch in
// execute, which treats whatever it does not recognise as an expectation. A quoted phrase counts
// as one word.
const std::map<std::string, Shape, std::less<>> kCommands = {
    {"wait", {2, 2}},   {"tap", {2, 2}},        {"call", {2, 3}},       {"load", {2, 0}},
    {"enter", {2, 4}},  {"leave", {2, 4}},      {"collide", {2, 4}},    {"network", {2, 2}},
    {"memory", {2, 2}}, {"background", {1, 1}}, {"foreground", {1, 1}}, {"clock", {2, 2}},
    {"store", {5, 0}},  {"type", {3, 0}},       {"expect", {2, 0}},     {"screenshot", {2, 0}},
    {"ad", {2, 2}},     {"autoplay", {1, 1}},
};

// Expects at least one word, which parse ensures by skipping empty lines. Returns what is wrong,
// or an empty string. The count test comes first because the checks after it index words up to the
// command's minimum.
std::string checkLine(const ScriptLine& l) {
    const std::string& cmd = l.words[0];
    auto it = kCommands.find(cmd);
    if (it == kCommands.end()) return "unknown command \"" + cmd + "\"";
    if (l.words.size() < it->second.min || (it->second.max && l.words.size() > it->second.max))
        return "wrong number of arguments for \"" + cmd + "\"";
    double d;
    int n;
    if (cmd == "wait" && (!number(l.words[1], d) || d < 0 || d > kTenYearsInSeconds))
        return "wait needs a number of seconds from 0 to 315576000 (ten years)";
    // The table allows two to four words, so the three-word form has to be refused here.
    if ((cmd == "enter" || cmd == "leave" || cmd == "collide") && l.words.size() > 2 &&
        (l.words.size() != 4 || l.words[2] != "by"))
        return cmd + " takes ZONE, or ZONE by NAME";
    if (cmd == "network" && l.words[1] != "on" && l.words[1] != "off") return "network takes on or off";
    if (cmd == "ad" && l.words[1] != "close" && l.words[1] != "click") return "ad takes close or click";
    if (cmd == "memory" && (!int32(l.words[1], n) || n <= 0))
        return "memory needs a whole number of megabytes from 1 to 2147483647";
    if (cmd == "clock" && !clockStep(l.words[1], d))
        return "clock takes +HOURS or -HOURS, at most 87660 hours (ten years)";
    if (cmd == "call") {
        // Only the form is checked; whether the type and operation exist depends on the scenes
        // loaded when the line runs.
        if (l.words[1].find('.') == std::string::npos) return "call takes TYPE.OPERATION";
        if (l.words.size() > 2 && callArgument(l.words[2], nullptr) == ArgumentKind::TooLarge)
            return "call: the number \"" + l.words[2] + "\" does not fit a float";
    }
    if (cmd == "store") {
        if (l.words[1] != "set") return "store takes: set KEY int|float|text VALUE";
        const std::string& type = l.words[3];
        // Everything from the fifth word to the end of the line, quotes included. "store set k int
        // 5 6" is therefore refused, since "5 6" is not an integer.
        std::string value = l.rest(4);
        if (type == "int") {
            if (!int32(value, n)) return "store set: \"" + value + "\" is not a 32-bit integer";
        } else if (type == "float") {
            if (!number(value, d)) return "store set: \"" + value + "\" is not a number";
            if (!fitsFloat(d)) return "store set: \"" + value + "\" does not fit a float";
        } else if (type != "text") {
            return "store set: the type is int, float or text";
        }
    }
    if (cmd == "expect") {
        // The words each expectation takes; the text ones run to the end of the line.
        static const std::map<std::string, size_t, std::less<>> kExpects = {
            {"scene", 3}, {"shown", 3}, {"hidden", 3}, {"text", 3},     {"interactable", 3},
            {"quit", 2},  {"store", 4}, {"trace", 3},  {"no-trace", 3}, {"not-interactable", 3}};
        auto e = kExpects.find(l.words[1]);
        if (e == kExpects.end()) return "unknown expectation \"" + l.words[1] + "\"";
        if (l.words.size() < e->second) return "wrong number of arguments for \"expect " + l.words[1] + "\"";
        bool runsToEnd = l.words[1] == "text" || l.words[1] == "trace" || l.words[1] == "no-trace" ||
                         l.words[1] == "scene" || l.words[1] == "store";
        // Names in these expectations are single words, so one with a space needs quotes: `expect
        // shown "Main Menu"`.
        if (!runsToEnd && l.words.size() != e->second)
            return "wrong number of arguments for \"expect " + l.words[1] + "\"";
    }
    return {};
}

Ref<GameObject> findAny(const std::string& name) {
    return engine::SceneManager::find(name, true);
}

// Several objects may share a name. One that is active in the hierarchy makes the name shown and
// ends the walk, so a name counts as hidden only when every object bearing it is hidden.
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

std::string ScriptLine::rest(size_t count) const {
    // Skips `count` words and keeps the spacing of the rest: for "type Name Ann  Lee", rest(2) is
    // "Ann  Lee" with both blanks. Asking past the last word gives an empty string.
    return count < starts.size() ? text.substr(starts[count]) : std::string();
}

std::string ScriptLine::restName(size_t count) const {
    // Lets a name with spaces be written either way: `load Main Menu` and `load "Main Menu"` both
    // give Main Menu. Quotes are dropped only when a single quoted word is all that remains.
    if (count + 1 == words.size() && text[starts[count]] == '"') return words[count];
    return rest(count);
}

std::string Script::parse(const std::string& text) {
    // Parsing stops at the first bad line, and lines_ then holds the good ones before it, so the
    // returned text has to be checked before the script is run.
    lines_.clear();
    std::istringstream in(text);
    std::string raw;
    // Blank and comment lines are counted too, so that the number matches the line in the file.
    for (int number = 1; std::getline(in, raw); ++number) {
        ScriptLine l;
        l.number = number;
        std::string problem = tokenize(trim(raw), l);
        if (problem.empty() && l.words.empty()) continue;  // blank, or a comment
        if (problem.empty()) problem = checkLine(l);
        if (!problem.empty()) return "line " + std::to_string(number) + ": " + problem;
        lines_.push_back(std::move(l));
    }
    return {};
}

// A rate that is zero, negative or not a number becomes 60. The engine and the stream are held by
// reference and must outlive the runner.
ScriptRunner::ScriptRunner(engine::Engine& engine, double fps, std::string scriptName, std::ostream& out)
    : engine_(engine), fps_(fps > 0 ? fps : 60), name_(std::move(scriptName)), out_(out) {}

int ScriptRunner::run(const Script& script) {
    // Line numbers start at 1, so 0 can stand for "has not quit".
    int quitAt = 0;  // the line during which the game quit
    bool quitExpected = false;
    // Flushes the store on failure as well, so what the game saved up to that point is written.
    // The returned 1 becomes the result of run().
    auto report = [&](const ScriptLine& line, const std::string& found) {
        out_ << name_ << ":" << line.number << ": " << line.text << ": " << found << "\n";
        engine_.store().flush();
        return 1;
    };
    for (const auto& line : script.lines()) {
        const bool isExpect = line.words[0] == "expect";
        if (quitAt) {
            // Once the game has quit, only `expect quit`, and the expectations after it, can still run.
            const bool isExpectQuit = isExpect && line.words[1] == "quit";
            if (!isExpectQuit && !(quitExpected && isExpect))
                return report(line,
                              "the game quit at line " + std::to_string(quitAt) + "; this line cannot run");
            quitExpected = quitExpected || isExpectQuit;
        }
        std::string found;
        bool ok = execute(line, found);
        // A scene load a command asked for happens once the command is done.
        if (engine_.scenes().hasPending()) engine_.scenes().applyPending();
        if (!ok) return report(line, found);
        // Looked at only after the command has finished, so the line that makes the game quit
        // still passes.
        if (!quitAt && engine_.quitRequested()) quitAt = line.number;
    }
    engine_.store().flush();
    return 0;
}

// Tries three candidates in order: the level's walker, the current vehicle, then an object tagged
// "Player". A walker or vehicle that is not active in the hierarchy is passed over for the next
// candidate.
Ref<GameObject> playerControlledObject() {
    if (kit::AutoplayLevel* level = kit::findAutoplayLevel())
        if (Ref<GameObject> walker = level->autoplayWalker(); walker && walker->activeInHierarchy())
            return walker;
    if (auto vehicle = kit::PlayerVehicle::current(); vehicle && vehicle->object().activeInHierarchy())
        return Ref<GameObject>(vehicle->object());
    return engine::SceneManager::findWithTag("Player");
}

// Neither object is moved: the enter, leave or collision callbacks are called directly. The line's
// second word is the tag of the zone, and the optional NAME replaces the player-controlled object.
bool ScriptRunner::sendToZone(const ScriptLine& l, std::string& found) {
    const std::string& how = l.words[0];
    const std::string& tag = l.words[1];
    Ref<GameObject> player;
    if (l.words.size() == 4) {
        player = engine::SceneManager::find(l.words[3]);
        if (!player) {
            found = "no shown object named \"" + l.words[3] + "\"";
            return false;
        }
    } else {
        player = playerControlledObject();
        if (!player) {
            found =
                "nothing the player controls: no driver on foot, no vehicle, no shown object tagged "
                "\"Player\"";
            return false;
        }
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
        // The player may carry the tag itself and would win at distance 0.
        if (candidate == player) continue;
        // "collide" does not look for triggers, so for it the nearest tagged object wins.
        bool trigger = how != "collide" && isZone(*candidate);
        if (zoneIsTrigger && !trigger) continue;
        float d = engine::Vec3::distance(candidate->transform().position(), player->transform().position());
        // The first trigger replaces a plain object even when it is farther away; from then on
        // only nearer triggers count. With a plain object at 5, a trigger at 40, a plain one at 3
        // and a trigger at 12, the choice ends on the trigger at 12.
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
        // The callbacks are game code that may add or destroy components, so the list is copied
        // first and each reference is tested again just before its call.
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
    // Recorded before the callbacks run, so this entry precedes whatever they add to the
    // transcript.
    engine_.transcript().add("script", how + " \"" + tag + "\" (" + zone->name() + ")" +
                                           (l.words.size() == 4 ? " by " + player->name() : std::string()));
    deliver(*player, *zone);
    // Both sides hear of entering and leaving, the player first; a collision is told to the
    // player's side alone. The references are tested again because the first delivery may have
    // destroyed either object.
    if (how != "collide" && zone && player) deliver(*zone, *player);
    return true;
}

// Returns false with the reason in `found`. Results of the number conversions are ignored below
// because checkLine has already accepted the same words.
bool ScriptRunner::execute(const ScriptLine& l, std::string& found) {
    const std::string& cmd = l.words[0];
    auto& scenes = engine_.scenes();
    if (cmd == "wait") {
        double seconds = 0;
        number(l.words[1], seconds);
        const engine::Ticks frame = engine::frameTicks(fps_);
        // Rounded to whole frames: at 60 a second, "wait 1.5" steps 90 frames and "wait 0.001"
        // none. The loop also ends as soon as the game asks to quit.
        const auto frames = std::llround(seconds * fps_);
        for (long long i = 0; i < frames && !engine_.quitRequested(); ++i)
            stepFrame_ ? stepFrame_(frame) : engine_.step(frame);
        return true;
    }
    if (cmd == "tap") {
        auto button = engine::Button::findPressable(l.words[1]);
        if (!button) {
            found = "no shown, interactable button named or bound to \"" + l.words[1] + "\"";
            return false;
        }
        // Logged before the press, so that the transcript shows the tap ahead of its effects.
        engine_.transcript().add("script", "tap \"" + l.words[1] + "\"");
        button->press();
        return true;
    }
    if (cmd == "call") {
        // Splits at the first dot; further dots belong to the operation's name.
        auto dot = l.words[1].find('.');
        std::string type = l.words[1].substr(0, dot), op = l.words[1].substr(dot + 1);
        engine::OpArg arg;
        // Without a third word the operation receives a default-constructed OpArg.
        if (l.words.size() > 2) callArgument(l.words[2], &arg);
        engine::Component* target = nullptr;
        // The walk goes on while the callback returns true, so the first component of that type is
        // the target.
        engine::SceneManager::forEachObject([&](GameObject& o) {
            target = o.componentOfType(type);
            return target == nullptr;
        });
        if (!target) {
            found = "no component " + type + " in the loaded scenes";
            return false;
        }
        // Checked first so that a misspelt operation fails the line with a clear message.
        if (!target->type()->findOperation(op)) {
            found = type + " has no operation \"" + op + "\"";
            return false;
        }
        target->callOperation(op, arg);
        return true;
    }
    if (cmd == "load") {
        std::string scene = l.restName(1);
        if (!scenes.loadNow(scene)) {
            found = "no scene \"" + scene + "\" in the scene list";
            return false;
        }
        return true;
    }
    if (cmd == "autoplay") {
        std::ostringstream played;
        Autoplay autoplay(engine_, fps_);
        // Autoplay then advances frames through the same driver as "wait".
        if (stepFrame_) autoplay.setFrameDriver(stepFrame_);
        const bool complete = autoplay.play("the loaded level", played) == 0;
        // Printed whether or not the level was completed, so a failed run still shows how it went.
        out_ << played.str();
        if (!complete) found = "the autoplay did not complete the loaded level";
        return complete;
    }
    if (cmd == "enter" || cmd == "leave" || cmd == "collide") return sendToZone(l, found);
    if (cmd == "network") {
        engine_.device().overrideReachability(l.words[1] == "on" ? engine::Reachability::ViaLocalAreaNetwork
                                                                 : engine::Reachability::NotReachable);
        return true;
    }
    if (cmd == "memory") {
        int megabytes = 0;
        int32(l.words[1], megabytes);
        engine_.device().overrideMemoryMB(megabytes);
        return true;
    }
    if (cmd == "background" || cmd == "foreground") {
        bool back = cmd == "background";
        engine_.setFocused(!back);
        // Focus is set before pause in both directions: going to the background loses focus and
        // then pauses, and coming back regains focus and then resumes.
        engine_.setPaused(back);
        return true;
    }
    if (cmd == "clock") {
        double hours = 0;
        clockStep(l.words[1], hours);
        // Moves the wall clock alone; no frame is stepped. "+1.5" becomes 5400 seconds and "-24"
        // becomes -86400.
        engine_.wallClock().advance(std::chrono::seconds(std::llround(hours * 3600)));
        return true;
    }
    if (cmd == "store") {
        const std::string& key = l.words[2];
        const std::string& type = l.words[3];
        std::string value = l.rest(4);
        auto& store = engine_.store();
        int whole = 0;
        double real = 0;
        // checkLine has already matched the value to its type, so the last branch is reached by
        // "text" values.
        if (type == "int" && int32(value, whole))
            store.setInt(key, whole);
        else if (type == "float" && number(value, real))
            store.setFloat(key, static_cast<float>(real));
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
        // Types the rest of the line as written, so quotes around it are typed too.
        field->type(l.rest(2));
        return true;
    }
    if (cmd == "ad") {
        // The player's hand on the full-screen ad on top: closed at once (a
        // rewarded ad before its reward), or clicked.
        auto& sdk = platform::MediationSdk::current();
        // Recorded even when no ad turns out to be on the screen and the line fails.
        engine_.transcript().add("script", "ad " + l.words[1]);
        if (l.words[1] == "close" ? sdk.closeFullScreenAd() : sdk.clickFullScreenAd()) return true;
        found = "no full-screen ad is on the screen";
        return false;
    }
    if (cmd == "screenshot") {
        // Passing with a warning lets one script serve both windowed and headless runs.
        if (!screenshot_) {
            engine::Log::warning("screenshot needs the window; skipped in a headless run");
            return true;
        }
        std::string file = l.restName(1);
        if (!screenshot_(file)) {
            found = "the screenshot \"" + file + "\" cannot be written";
            return false;
        }
        return true;
    }
    // Only "expect" is left here, since checkLine refuses any command outside its table.
    return expect(l, found);
}

// Looks at the state once and does not step the game, so anything that takes time to happen needs
// a "wait" on an earlier line.
bool ScriptRunner::expect(const ScriptLine& l, std::string& found) {
    const std::string& what = l.words[1];
    if (what == "quit") {
        if (engine_.quitRequested()) return true;
        found = "the game has not quit";
        return false;
    }
    // Every expectation but "quit" has at least three words, which checkLine has verified.
    const std::string& name = l.words[2];
    if (what == "scene") {
        std::string want = l.restName(2);
        const std::string& have = engine_.scenes().active().name();
        int wantIndex = engine_.scenes().buildIndexOf(want);
        // A scene also matches when the wanted name resolves to the active scene's build index.
        // The test for a negative index keeps a name that is not in the list from matching that
        // way.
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
        // With no words after the name this is empty, so "expect text Title" expects an empty
        // text.
        std::string want = l.rest(3);
        Ref<GameObject> object = findAny(name);
        if (!object) {
            found = "no object named \"" + name + "\"";
            return false;
        }
        std::string have;
        // The Text component is preferred; the content of an input field is used only when the
        // object has no Text.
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
        // Compares the button's own flag and does not ask whether it is shown, so a hidden button
        // can pass as interactable.
        if (button->interactable == (what == "interactable")) return true;
        found = button->interactable ? "it is interactable" : "it is not interactable";
        return false;
    }
    if (what == "store") {
        std::string want = l.rest(3);
        for (const auto& entry : engine_.store().entries()) {
            // The first entry with the key settles the result, as a match or as a failure that
            // reports what it holds.
            if (entry.key != name) continue;
            if (entry.valueText == want) return true;
            double a, b;
            // Compared as floats, so that a different spelling of the same number passes: 0.5
            // matches 0.50.
            if (entry.type == engine::StoredType::Float && number(want, a) && number(entry.valueText, b) &&
                static_cast<float>(a) == static_cast<float>(b))
                return true;
            found = "it holds " + std::string(engine::storedTypeName(entry.type)) + " " + entry.valueText;
            return false;
        }
        // Reached only when no entry has the key, which is what "expect store KEY absent" asks
        // for.
        if (want == "absent") return true;
        found = "it is absent";
        return false;
    }
    if (what == "trace" || what == "no-trace") {
        std::string want = l.rest(2);
        bool has = engine_.transcript().contains(want);
        if (has == (what == "trace")) return true;
        found = has ? "the transcript has it" : "the transcript does not have it";
        return false;
    }
    // checkLine refuses unknown expectations, so this is reached only if its table gains a name
    // that has no branch here.
    found = "unknown expectation";
    return false;
}

}  // namespace app
