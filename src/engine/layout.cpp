/*
 * Reads layout values out of parsed JSON and binds them to component fields. LayoutValue wraps a
 * pointer to a JSON node, and its as... readers return false and leave the output alone when the
 * type does not fit. The binders build on those readers and report a mismatch through
 * BindContext::problem, then return normally, so one bad field does not stop the binding of
 * others. The JSON document must outlive the views into it.
 */
#include "engine/layout.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/log.h"

namespace engine {

using nlohmann::json;

namespace {
// The header holds the node as a void pointer, which keeps the JSON library out of it. The pointer
// must really be a json node, since nothing checks the cast.
const json& J(const void* p) {
    return *static_cast<const json*>(p);
}
// One shared null node stands for whatever is missing, so at() and member() can be chained without
// checks: a member of a missing member is simply null again.
const json& nullJson() {
    static const json n;
    return n;
}
}  // namespace

bool LayoutValue::isNull() const {
    return J(json_).is_null();
}
bool LayoutValue::isBool() const {
    return J(json_).is_boolean();
}
bool LayoutValue::isNumber() const {
    return J(json_).is_number();
}
bool LayoutValue::isString() const {
    return J(json_).is_string();
}
bool LayoutValue::isArray() const {
    return J(json_).is_array();
}
bool LayoutValue::isObject() const {
    return J(json_).is_object();
}

bool LayoutValue::asBool(bool& out) const {
    if (!isBool()) return false;
    out = J(json_).get<bool>();
    return true;
}

bool LayoutValue::asInt(int& out) const {
    const json& j = J(json_);
    if (j.is_number_integer()) {
        auto v = j.get<long long>();
        // Checked in the wider type before narrowing: 3000000000 is refused rather than wrapped.
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
        out = static_cast<int>(v);
        return true;
    }
    if (j.is_number_float()) {
        double d = j.get<double>();
        // A float counts as an integer only when it is whole and in range: 3.0 gives 3, while 3.5
        // is refused.
        if (std::floor(d) != d || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
            return false;
        out = static_cast<int>(d);
        return true;
    }
    return false;
}

bool LayoutValue::asDouble(double& out) const {
    if (!isNumber()) return false;
    out = J(json_).get<double>();
    return true;
}

bool LayoutValue::asFloat(float& out) const {
    double d;
    if (!asDouble(d)) return false;
    out = static_cast<float>(d);
    return true;
}

bool LayoutValue::asString(std::string& out) const {
    if (!isString()) return false;
    out = J(json_).get<std::string>();
    return true;
}

size_t LayoutValue::size() const {
    const json& j = J(json_);
    // JSON itself gives a text or number the size 1; here only lists and objects have elements.
    return j.is_array() || j.is_object() ? j.size() : 0;
}

LayoutValue LayoutValue::at(size_t index) const {
    const json& j = J(json_);
    if (!j.is_array() || index >= j.size()) return LayoutValue(&nullJson());
    return LayoutValue(&j[index]);
}

// True also for a key whose value is null, which member() alone cannot tell from a missing key.
bool LayoutValue::has(std::string_view key) const {
    const json& j = J(json_);
    return j.is_object() && j.contains(key);
}

LayoutValue LayoutValue::member(std::string_view key) const {
    const json& j = J(json_);
    if (!j.is_object()) return LayoutValue(&nullJson());
    auto it = j.find(key);
    return it == j.end() ? LayoutValue(&nullJson()) : LayoutValue(&*it);
}

std::vector<std::string> LayoutValue::keys() const {
    std::vector<std::string> out;
    const json& j = J(json_);
    if (j.is_object())
        for (const auto& [k, v] : j.items()) {
            (void)v;
            out.push_back(k);
        }
    return out;
}

std::string LayoutValue::dump() const {
    return J(json_).dump();
}

namespace detail {

// On a bad element the earlier ones are already written, so callers pass a temporary array and
// copy it only on success.
bool bindFloats(const LayoutValue& v, float* out, size_t count, BindContext& ctx) {
    if (!v.isArray() || v.size() != count) {
        ctx.problem("expected " + std::to_string(count) + " numbers, found " + v.dump());
        return false;
    }
    for (size_t i = 0; i < count; ++i)
        if (!v.at(i).asFloat(out[i])) {
            ctx.problem("expected " + std::to_string(count) + " numbers, found " + v.dump());
            return false;
        }
    return true;
}

Ref<GameObject> bindObjectName(const LayoutValue& v, BindContext& ctx) {
    // Null is the way to leave a reference empty on purpose, so it is not reported.
    if (v.isNull()) return {};
    std::string name;
    if (!v.asString(name)) {
        ctx.problem("expected an object name, found " + v.dump());
        return {};
    }
    Ref<GameObject> found = ctx.findObject(name);
    if (!found) ctx.problem("no object named \"" + name + "\"");
    return found;
}

void checkObjectName(const LayoutValue& v, const std::string& expected, BindContext& ctx) {
    std::string name;
    // Null and wrongly typed values carry no name to compare; binding the field has already dealt
    // with them.
    if (!v.asString(name)) return;
    auto slash = name.rfind('/');
    // Only the last step of a path is compared, so "panel/levels0" satisfies the expected name
    // "levels0".
    std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
    if (last != expected)
        ctx.problem("the object bound here must be named \"" + expected + "\" (found \"" + name + "\")");
}

}  // namespace detail

void FieldTraits<Color>::bind(Color& out, const LayoutValue& v, BindContext& ctx) {
    std::string text;
    if (v.asString(text)) {
        if (!Color::parseHex(text, out))
            ctx.problem("colour must be \"#RRGGBB\" or \"#RRGGBBAA\", found " + v.dump());
        return;
    }
    // Alpha starts at 1, so a list of three numbers gives an opaque colour.
    float f[4] = {1, 1, 1, 1};
    if (v.isArray() && (v.size() == 3 || v.size() == 4) && detail::bindFloats(v, f, v.size(), ctx)) {
        out = {f[0], f[1], f[2], f[3]};
        return;
    }
    ctx.problem("expected a colour, found " + v.dump());
}

void FieldTraits<OperationBinding>::bind(OperationBinding& out, const LayoutValue& v, BindContext& ctx) {
    // Resets first, so a failed bind leaves no part of an earlier binding behind.
    out = {};
    std::string call;
    LayoutValue desc = v;
    // Accepts a bare text or an object with "call". Either way the operation's name ends up in
    // call.
    if (!v.asString(call)) {
        if (!v.isObject() || !v.member("call").asString(call)) {
            ctx.problem("expected \"Type.operation\" or {\"call\": …}, found " + v.dump());
            return;
        }
    }
    // Splits at the first dot, and both sides must be non-empty: "Panel.show" gives type "Panel"
    // and operation "show", while ".show" and "Panel." are refused.
    auto dot = call.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == call.size()) {
        ctx.problem("an operation is written \"Type.operation\", found \"" + call + "\"");
        return;
    }
    out.typeName = call.substr(0, dot);
    out.operation = call.substr(dot + 1);
    // An unknown type or operation is reported, but the names stay in the binding and the rest is
    // still read.
    const TypeInfo* type = TypeRegistry::instance().find(out.typeName);
    if (!type) {
        ctx.problem("unknown component type \"" + out.typeName + "\"");
    } else if (!type->findOperation(out.operation)) {
        ctx.problem(out.typeName + " has no operation \"" + out.operation + "\"");
    }
    // The bare text form stops here, with no target, argument or passed value.
    if (desc.isObject()) {
        LayoutValue target = desc.member("target");
        if (!target.isNull()) {
            // The name is kept beside the reference, so it survives even when no such object is
            // found.
            target.asString(out.targetName);
            out.target = detail::bindObjectName(target, ctx);
        }
        LayoutValue arg = desc.member("arg");
        int i;
        float f;
        std::string s;
        bool passValue = false;
        // The order of these tests picks the argument's type. asInt() also accepts 3.0, so the
        // written form decides: 3 dumps without a point and becomes an integer, 3.0 keeps its
        // point and becomes a float. No argument is not an error.
        if (arg.isNull()) {
        } else if (arg.asInt(i) && arg.dump().find('.') == std::string::npos) {
            out.arg = i;
        } else if (arg.asFloat(f)) {
            out.arg = f;
        } else if (arg.asString(s)) {
            out.arg = s;
        } else {
            ctx.problem("an operation's argument must be a number or a text, found " + arg.dump());
        }
        if (desc.member("passValue").asBool(passValue)) out.passesEventValue = passValue;
    }
}

// Only logs; the caller still has to supply something in place of the element. Index 6 in a list
// of 6 is reported, as the last valid index is 5.
void reportLayoutIndex(const std::string& label, int index, int size) {
    Log::error(label + ": element " + std::to_string(index) + " is out of range (the list has " +
               std::to_string(size) + " elements)");
}

}  // namespace engine
