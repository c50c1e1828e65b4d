/*
 * Converts operation arguments between kinds and carries an event to the component operation that
 * a binding names. The conversions accept any kind of argument and fall back to zero or an empty
 * text. fire finds the component on the named target, or by type among the scene manager's
 * objects, then passes on either the event's value or the binding's own argument.
 */
#include "engine/operation.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/scene_manager.h"

namespace engine {

int opArgInt(const OpArg& arg) {
    if (const int* i = std::get_if<int>(&arg)) return *i;
    if (const float* f = std::get_if<float>(&arg)) {
        // NaN and both infinities give 0 and do not saturate.
        if (!std::isfinite(*f)) return 0;
        // Beyond an int a float saturates: casting it as it stands would be undefined.
        constexpr float kBeyondInt = 2147483648.0f;
        if (*f >= kBeyondInt) return std::numeric_limits<int>::max();
        // Strictly less, because -2147483648 itself still fits an int.
        if (*f < -kBeyondInt) return std::numeric_limits<int>::min();
        return static_cast<int>(*f);
    }
    if (const std::string* s = std::get_if<std::string>(&arg)) {
        int v = 0;
        // Takes the leading digits and ignores the rest: "12px" gives 12. With no number at the
        // start, or one too large for an int, v stays 0.
        std::from_chars(s->data(), s->data() + s->size(), v);
        return v;
    }
    return 0;
}

float opArgFloat(const OpArg& arg) {
    if (const float* f = std::get_if<float>(&arg)) return *f;
    if (const int* i = std::get_if<int>(&arg)) return static_cast<float>(*i);
    if (const std::string* s = std::get_if<std::string>(&arg)) {
        try {
            // Throws when the text starts with no number or the value is out of range; both end as
            // 0.
            return std::stof(*s);
        } catch (...) {
            return 0;
        }
    }
    return 0;
}

std::string opArgText(const OpArg& arg) {
    if (const std::string* s = std::get_if<std::string>(&arg)) return *s;
    if (const int* i = std::get_if<int>(&arg)) return std::to_string(*i);
    if (const float* f = std::get_if<float>(&arg)) {
        char buf[32];
        // Writes the shortest text that reads back as the same float, without a terminating zero,
        // hence the length taken from r.ptr.
        auto r = std::to_chars(buf, buf + sizeof buf, *f);
        return std::string(buf, r.ptr);
    }
    return {};
}

std::string describeOpArg(const OpArg& arg) {
    if (std::holds_alternative<std::monostate>(arg)) return {};
    return opArgText(arg);
}

std::string OperationBinding::describe() const {
    std::string d = typeName + "." + operation;
    if (!targetName.empty()) d += " on \"" + targetName + "\"";
    return d;
}

bool OperationBinding::fire(const OpArg& eventValue) const {
    Component* component = nullptr;
    if (!targetName.empty()) {
        GameObject* object = target.get();
        // A named target that no longer resolves ends the call; there is no fallback to the search
        // by type.
        if (!object) {
            Log::error("Cannot call " + describe() + ": the object is gone");
            return false;
        }
        component = object->componentOfType(typeName);
    } else {
        SceneManager::forEachObject([&](GameObject& o) {
            component = o.componentOfType(typeName);
            return component == nullptr;
        });
    }
    if (!component) {
        Log::error("Cannot call " + describe() + ": no such component");
        return false;
    }
    // The binding's own argument wins unless passesEventValue is set: with 5 stored and an event
    // value of 2, the operation gets 5, or 2 with the flag.
    bool hasOwnArg = !std::holds_alternative<std::monostate>(arg);
    return component->callOperation(operation, passesEventValue || !hasOwnArg ? eventValue : arg);
}

}  // namespace engine
