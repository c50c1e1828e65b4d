#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;       // screen pixels, origin bottom left
    Vec2 deltaPosition;  // since the last frame
    TouchPhase phase = TouchPhase::Began;
    bool overUi = false;  // over a shown widget; the window tells
};

// What the player is pressing this frame. The window (or a test) feeds it
// between frames; the engine clears the one-frame edges after each frame.
// Keys are named in lower case: "a", "left", "space", "escape", "f11" …
class Input {
  public:
    // Feeding, from the window or a test.
    void pressKey(std::string_view key);
    void releaseKey(std::string_view key);
    void setMousePosition(Vec2 position);
    void pressMouse(int button);
    void releaseMouse(int button);
    void addScroll(float amount) { scroll_ += amount; }
    void setTouches(std::vector<Touch> touches) { touches_ = std::move(touches); }
    void setAxis(std::string_view axis, float value);  // a pad stick, -1..1; overrides keys while not 0
    // Whether the mouse pointer is over a shown widget; the window tells.
    void setPointerOverUi(bool over) { pointerOverUi_ = over; }

    // Reading, from game code.
    bool getKey(std::string_view key) const;
    bool getKeyDown(std::string_view key) const;
    bool getKeyUp(std::string_view key) const;
    bool getMouseButton(int button) const;
    bool getMouseButtonDown(int button) const;
    bool getMouseButtonUp(int button) const;
    Vec2 mousePosition() const { return mouse_; }
    // How far the mouse moved this frame, in pixels.
    Vec2 mouseDelta() const { return mouseDelta_; }
    bool pointerOverUi() const { return pointerOverUi_; }
    float mouseScroll() const { return scroll_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    // Checked: a touch that is not there reads as an ended touch at the origin.
    Touch getTouch(int index) const;
    // "Horizontal" (left/right, a/d) and "Vertical" (down/up, s/w), -1..1;
    // "Mouse X" and "Mouse Y": this frame's mouse movement, kMouseAxisScale per pixel.
    float getAxis(std::string_view axis) const;
    static constexpr float kMouseAxisScale = 0.1f;

    // Called by the engine at the end of every frame.
    void endFrame();
    void clear();

  private:
    std::map<std::string, bool, std::less<>> held_;
    std::map<std::string, bool, std::less<>> down_;
    std::map<std::string, bool, std::less<>> up_;
    bool mouseHeld_[3] = {false, false, false};
    bool mouseDown_[3] = {false, false, false};
    bool mouseUp_[3] = {false, false, false};
    Vec2 mouse_;
    Vec2 mouseDelta_;
    bool mouseKnown_ = false;  // the first position fed is where the pointer is, not a movement
    bool pointerOverUi_ = false;
    float scroll_ = 0;
    std::vector<Touch> touches_;
    std::map<std::string, float, std::less<>> axes_;
};

}  // namespace engine
