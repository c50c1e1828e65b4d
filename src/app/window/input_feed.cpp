/*
 * Feeds window events into the engine's input state, one SDL event at a time. Keys go from SDL
 * code to name to bound game key; pad buttons and triggers meet in padButton and press game keys
 * too, while sticks set axes. The left mouse button also drives a touch, which needs memory
 * between events: whether it is active and where it last was. Triggers keep a similar memory so
 * that one pull gives one press and one release. releaseAll wipes both memories along with the
 * input.
 */
#include "app/window/input_feed.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace app::window {

namespace {
// Stick values smaller than this count as zero. Larger ones pass unchanged, with no rescaling, so
// the output jumps from 0 to 0.2 at the edge.
constexpr float kStickDeadZone = 0.2f;
// Compared with the trigger's raw value over 32767, so 13106 is still up and 13107 is down.
constexpr float kTriggerPress = 0.4f;

// SDL numbers mouse buttons 1 left, 2 middle, 3 right; the game 0 left, 1 right, 2 middle.
int gameMouseButton(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}
}  // namespace

std::string keyName(SDL_Keycode key) {
    switch (key) {
        case SDLK_LEFT:
            return "left";
        case SDLK_RIGHT:
            return "right";
        case SDLK_UP:
            return "up";
        case SDLK_DOWN:
            return "down";
        case SDLK_SPACE:
            return "space";
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return "return";
        case SDLK_ESCAPE:
            return "escape";
        case SDLK_BACKSPACE:
            return "backspace";
        case SDLK_TAB:
            return "tab";
        case SDLK_LSHIFT:
            return "left shift";
        case SDLK_RSHIFT:
            return "right shift";
        case SDLK_LCTRL:
            return "left ctrl";
        case SDLK_RCTRL:
            return "right ctrl";
        case SDLK_LALT:
            return "left alt";
        case SDLK_RALT:
            return "right alt";
        case SDLK_DELETE:
            return "delete";
        case SDLK_HOME:
            return "home";
        case SDLK_END:
            return "end";
        case SDLK_PAGEUP:
            return "page up";
        case SDLK_PAGEDOWN:
            return "page down";
        default:
            break;
    }
    // Appended rather than `"f" + std::to_string(...)`: GCC 12 at -O3 reports a false overlap
    // (-Wrestrict) in the standard library's insert at the front.
    if (key >= SDLK_F1 && key <= SDLK_F12) return std::string("f").append(std::to_string(key - SDLK_F1 + 1));
    if (key >= SDLK_a && key <= SDLK_z) return std::string(1, static_cast<char>('a' + (key - SDLK_a)));
    if (key >= SDLK_0 && key <= SDLK_9) return std::string(1, static_cast<char>('0' + (key - SDLK_0)));
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return std::string("[").append(std::to_string(key - SDLK_KP_1 + 1)).append("]");
    // SDL numbers keypad 0 after keypad 9, so the formula above would turn it into [10].
    if (key == SDLK_KP_0) return "[0]";
    // What is left is printable ASCII such as - or /. Space and delete, just outside the two ends,
    // were already named in the switch.
    if (key > 32 && key < 127) return std::string(1, static_cast<char>(key));
    return {};
}

void InputFeed::handle(const SDL_Event& e, engine::Input& input, int windowHeight, bool overControl) {
    // SDL counts rows from the top and the game from the bottom: in a window 720 high, y 0 becomes
    // 719 and y 719 becomes 0.
    auto gamePoint = [&](int x, int y) {
        return engine::Vec2{static_cast<float>(x), static_cast<float>(windowHeight - 1 - y)};
    };
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat would report a held key as pressed again and again, to the input and to
            // the listener.
            if (e.key.repeat) return;
            std::string name = keyName(e.key.keysym.sym);
            if (name.empty()) return;
            std::string key = bindings_.gameKey(name);
            if (e.type == SDL_KEYDOWN) {
                input.pressKey(key);
                if (keyPressed_) keyPressed_(key);
            } else {
                input.releaseKey(key);
            }
            return;
        }
        case SDL_MOUSEMOTION: {
            engine::Vec2 p = gamePoint(e.motion.x, e.motion.y);
            input.setMousePosition(p);
            if (touching_) {
                input.setTouches(
                    {{0, p, {p.x - lastTouch_.x, p.y - lastTouch_.y}, engine::TouchPhase::Moved}});
                lastTouch_ = p;
            }
            return;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int button = gameMouseButton(e.button.button);
            if (button < 0) return;
            engine::Vec2 p = gamePoint(e.button.x, e.button.y);
            input.setMousePosition(p);
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (down)
                input.pressMouse(button);
            else
                input.releaseMouse(button);
            if (button != 0) return;
            // A press on a control starts no touch, but a touch already begun ends wherever the
            // button comes up, even over a control.
            if (down && !overControl) {
                touching_ = true;
                lastTouch_ = p;
                input.setTouches({{0, p, {}, engine::TouchPhase::Began}});
            } else if (!down && touching_) {
                touching_ = false;
                input.setTouches(
                    {{0, p, {p.x - lastTouch_.x, p.y - lastTouch_.y}, engine::TouchPhase::Ended}});
            }
            return;
        }
        case SDL_MOUSEWHEEL:
            input.addScroll(e.wheel.preciseY);
            return;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const char* name =
                SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.cbutton.button));
            if (name) padButton(name, e.type == SDL_CONTROLLERBUTTONDOWN, input);
            return;
        }
        case SDL_CONTROLLERAXISMOTION: {
            const char* name =
                SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(e.caxis.axis));
            // The axis is a signed 16-bit value: -32768 / 32767 falls just below -1, hence the
            // clamp on that side alone.
            if (name) padAxis(name, std::max(-1.0f, static_cast<float>(e.caxis.value) / 32767.0f), input);
            return;
        }
        default:
            return;
    }
}

void InputFeed::padButton(const std::string& name, bool down, engine::Input& input) {
    std::string key = bindings_.padButtonKey(name);
    if (key.empty()) return;
    if (down) {
        input.pressKey(key);
        if (keyPressed_) keyPressed_(key);
    } else {
        input.releaseKey(key);
    }
}

void InputFeed::padAxis(const std::string& name, float value, engine::Input& input) {
    if (name == "lefttrigger" || name == "righttrigger") {
        // Triggers act as buttons: pressed past a threshold.
        bool down = value > kTriggerPress;
        // A trigger not seen before starts as up. Only a change is passed on, so a slow pull past
        // the threshold presses once. It goes through padButton under its own name, which is how a
        // trigger can be rebound.
        bool& was = triggerDown_[name];
        if (down != was) padButton(name, down, input);
        was = down;
        return;
    }
    auto target = bindings_.padAxis(name);
    if (target.axis.empty()) return;
    float v = std::fabs(value) < kStickDeadZone ? 0.0f : value;
    input.setAxis(target.axis, target.inverted ? -v : v);
}

void InputFeed::releaseAll(engine::Input& input) {
    // With the touch forgotten, a later button release sends no Ended. With the triggers
    // forgotten, one still held past the threshold presses again at its next motion event.
    input.clear();
    touching_ = false;
    triggerDown_.clear();
}

}  // namespace app::window
