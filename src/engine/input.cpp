/*
 * Turns raw presses, releases and movements into state that game code polls. Held keys, buttons
 * and axes last until they are changed or clear() runs, while press and release edges, scroll and
 * mouse movement gather up until endFrame() wipes them. A frame's input therefore has to be fed
 * before its reads, and endFrame() has to follow those reads.
 */
#include "engine/input.h"

#include <algorithm>

namespace engine {

namespace {
// Looks the key up without inserting it, so a key that was never pressed reads as false.
bool flag(const std::map<std::string, bool, std::less<>>& m, std::string_view key) {
    auto it = m.find(key);
    return it != m.end() && it->second;
}
bool validButton(int b) {
    return b >= 0 && b < 3;
}
}  // namespace

void Input::pressKey(std::string_view key) {
    std::string k(key);
    // The edge is set only when the key was up, so a repeated press while it is held gives no
    // second down edge. The test must come before held_ changes.
    if (!flag(held_, k)) down_[k] = true;
    held_[k] = true;
}

void Input::releaseKey(std::string_view key) {
    std::string k(key);
    if (flag(held_, k)) up_[k] = true;
    held_[k] = false;
}

void Input::setMousePosition(Vec2 position) {
    if (mouseKnown_) {
        // Adds up, so several moves in one frame count together: x going 10, 14, 20 gives a delta
        // of 10.
        mouseDelta_.x += position.x - mouse_.x;
        mouseDelta_.y += position.y - mouse_.y;
    }
    mouseKnown_ = true;
    mouse_ = position;
}

void Input::pressMouse(int button) {
    if (!validButton(button)) return;
    if (!mouseHeld_[button]) mouseDown_[button] = true;
    mouseHeld_[button] = true;
}

void Input::releaseMouse(int button) {
    if (!validButton(button)) return;
    if (mouseHeld_[button]) mouseUp_[button] = true;
    mouseHeld_[button] = false;
}

void Input::setAxis(std::string_view axis, float value) {
    axes_[std::string(axis)] = std::clamp(value, -1.0f, 1.0f);
}

bool Input::getKey(std::string_view key) const {
    return flag(held_, key);
}
bool Input::getKeyDown(std::string_view key) const {
    return flag(down_, key);
}
bool Input::getKeyUp(std::string_view key) const {
    return flag(up_, key);
}
bool Input::getMouseButton(int button) const {
    return validButton(button) && mouseHeld_[button];
}
bool Input::getMouseButtonDown(int button) const {
    return validButton(button) && mouseDown_[button];
}
bool Input::getMouseButtonUp(int button) const {
    return validButton(button) && mouseUp_[button];
}

Touch Input::getTouch(int index) const {
    // The explicit Ended matters, because a default Touch would read as Began.
    if (index < 0 || index >= touchCount()) return Touch{0, {}, {}, TouchPhase::Ended};
    return touches_[static_cast<size_t>(index)];
}

float Input::getAxis(std::string_view axis) const {
    auto it = axes_.find(axis);
    // A stick at 0 falls through to the keys, so a centred pad does not block them.
    if (it != axes_.end() && it->second != 0) return it->second;
    auto pair = [&](const char* neg1, const char* neg2, const char* pos1, const char* pos2) {
        float v = 0;
        // Either key counts once, so both together still give -1, and opposite keys cancel to 0.
        if (getKey(neg1) || getKey(neg2)) v -= 1;
        if (getKey(pos1) || getKey(pos2)) v += 1;
        return v;
    };
    if (axis == "Horizontal") return pair("left", "a", "right", "d");
    if (axis == "Vertical") return pair("down", "s", "up", "w");
    if (axis == "Mouse X") return mouseDelta_.x * kMouseAxisScale;
    if (axis == "Mouse Y") return mouseDelta_.y * kMouseAxisScale;
    return 0;
}

void Input::endFrame() {
    down_.clear();
    up_.clear();
    std::fill(std::begin(mouseDown_), std::end(mouseDown_), false);
    std::fill(std::begin(mouseUp_), std::end(mouseUp_), false);
    scroll_ = 0;
    mouseDelta_ = {};
    // Touches that ended are gone next frame; the others stand still until fed again.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
}

void Input::clear() {
    // Held keys are dropped without an up edge.
    held_.clear();
    endFrame();
    touches_.clear();
    axes_.clear();
    std::fill(std::begin(mouseHeld_), std::end(mouseHeld_), false);
    // The next position fed then sets a new starting point instead of counting as a jump.
    mouseKnown_ = false;
    pointerOverUi_ = false;
}

}  // namespace engine
