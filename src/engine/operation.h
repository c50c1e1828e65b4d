#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "engine/ref.h"

namespace engine {

class GameObject;

// The one argument an operation may take: none, an integer, a float or a text.
using OpArg = std::variant<std::monostate, int, float, std::string>;

int opArgInt(const OpArg& arg);
float opArgFloat(const OpArg& arg);
std::string opArgText(const OpArg& arg);
std::string describeOpArg(const OpArg& arg);

// A layout's binding of an event (a button press, a slider change) to an
// operation by name: "GameplayController.next" on the object `target`, or on
// the first such component in the loaded scenes when no target is given.
struct OperationBinding {
    Ref<GameObject> target;
    std::string targetName;  // as written in the layout, for messages
    std::string typeName;
    std::string operation;
    OpArg arg;
    bool passesEventValue = false;  // a slider or input field hands its value as the argument

    // Calls the bound operation; logs and returns false when it cannot be found.
    bool fire(const OpArg& eventValue = {}) const;
    std::string describe() const;
};

}  // namespace engine
