#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/game_object.h"

namespace engine {

// Animation state as the game sees it: named parameters and the state last
// asked to play. The window may draw from it; the game only sets and reads.
class Animator : public Component {
    COACHLINE_COMPONENT(Animator)
  public:
    float speed = 1;

    void setBool(std::string_view name, bool value) { bools_[std::string(name)] = value; }
    bool getBool(std::string_view name) const;
    void setFloat(std::string_view name, float value) { floats_[std::string(name)] = value; }
    float getFloat(std::string_view name) const;
    void setInteger(std::string_view name, int value) { ints_[std::string(name)] = value; }
    int getInteger(std::string_view name) const;
    void setTrigger(std::string_view name) { ++triggers_[std::string(name)]; }
    int triggerCount(std::string_view name) const;
    void play(std::string_view state) {
        state_ = state;
        ++plays_;
    }
    const std::string& currentState() const { return state_; }
    int playCount() const { return plays_; }

    static void describe(Layout<Animator>& l);

  private:
    std::map<std::string, bool, std::less<>> bools_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, int, std::less<>> ints_;
    std::map<std::string, int, std::less<>> triggers_;
    std::string state_;
    int plays_ = 0;
};

}  // namespace engine
