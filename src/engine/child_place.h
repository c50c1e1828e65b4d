#pragma once

#include <string_view>

namespace engine {

// A child an object's code reaches by position: the child at `index` must bear `name`, in which
// one "*" stands for any run of characters (the owner's number: "bus*boarding" is "bus2boarding"
// on bus 2). Declared once for a mode and checked by `coachline check` on the objects a list binds.
struct ChildPlace {
    int index = 0;
    std::string_view name;
};

// Whether `name` is what `pattern` asks for.
constexpr bool childNameMatches(std::string_view pattern, std::string_view name) {
    size_t star = pattern.find('*');
    if (star == std::string_view::npos) return pattern == name;
    std::string_view head = pattern.substr(0, star), tail = pattern.substr(star + 1);
    return name.size() >= head.size() + tail.size() && name.substr(0, head.size()) == head &&
           name.substr(name.size() - tail.size()) == tail;
}

}  // namespace engine
