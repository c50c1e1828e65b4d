#pragma once

// Declaring what a layout may bind on a component:
//
//     static void describe(Layout<GameplayController>& l) {
//         using C = GameplayController;
//         l.field(COACHLINE_FIELD(C, completepanel));
//         l.field(COACHLINE_FIELD(C, levels)).atLeast(6);
//         l.field("lightType", &C::type);  // where the layout's name is not the member's
//         l.op("complete", &C::complete);
//     }

#include <concepts>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/game_object.h"
#include "engine/layout_list.h"
#include "engine/math.h"
#include "engine/operation.h"
#include "engine/ref.h"
#include "engine/type_info.h"

// A field whose layout name is its member's name, written once: the name and the member, as the two
// arguments of Layout::field.
#define COACHLINE_FIELD(Class, member) #member, &Class::member

namespace engine {

// A read-only view of one value of a layout file.
class LayoutValue {
  public:
    explicit LayoutValue(const void* json) : json_(json) {}

    bool isNull() const;
    bool isBool() const;
    bool isNumber() const;
    bool isString() const;
    bool isArray() const;
    bool isObject() const;
    bool asBool(bool& out) const;
    bool asInt(int& out) const;
    bool asFloat(float& out) const;
    bool asDouble(double& out) const;
    bool asString(std::string& out) const;
    size_t size() const;
    LayoutValue at(size_t index) const;
    bool has(std::string_view key) const;
    LayoutValue member(std::string_view key) const;
    std::vector<std::string> keys() const;
    std::string dump() const;

  private:
    const void* json_;
};

// What field binding may ask of the scene being loaded. Problems are
// reported with the file, object and field already named by the context.
class BindContext {
  public:
    virtual ~BindContext() = default;
    virtual Ref<GameObject> findObject(std::string_view nameOrPath) = 0;
    virtual void problem(std::string_view message) = 0;
    // Whether the layout's naming rule is checked: an object bound to a
    // single-object field is named as the field, list elements as the field
    // and their index ("levels0"). The check command turns this on.
    virtual bool checksNames() const { return false; }
};

template <class F>
struct FieldTraits;

namespace detail {
template <class F>
void bindNumber(F& out, const LayoutValue& v, BindContext& ctx, const char* what) {
    double d = 0;
    if (!v.asDouble(d)) {
        ctx.problem(std::string("expected ") + what + ", found " + v.dump());
        return;
    }
    out = static_cast<F>(d);
}
bool bindFloats(const LayoutValue& v, float* out, size_t count, BindContext& ctx);
Ref<GameObject> bindObjectName(const LayoutValue& v, BindContext& ctx);
// Reports a bound object name that breaks the naming rule.
void checkObjectName(const LayoutValue& v, const std::string& expected, BindContext& ctx);

template <class F>
struct NamingRule {
    static void check(const LayoutValue&, const std::string&, BindContext&) {}
};
template <class T>
requires std::derived_from<T, Object>
struct NamingRule<Ref<T>> {
    static void check(const LayoutValue& v, const std::string& field, BindContext& ctx) {
        checkObjectName(v, field, ctx);
    }
};
template <class T>
requires std::derived_from<T, Object>
struct NamingRule<LayoutList<T>> {
    static void check(const LayoutValue& v, const std::string& field, BindContext& ctx) {
        for (size_t i = 0; i < v.size(); ++i) checkObjectName(v.at(i), field + std::to_string(i), ctx);
    }
};
}  // namespace detail

template <>
struct FieldTraits<int> {
    static void bind(int& out, const LayoutValue& v, BindContext& ctx) {
        if (!v.asInt(out)) ctx.problem("expected an integer, found " + v.dump());
    }
};
template <>
struct FieldTraits<float> {
    static void bind(float& out, const LayoutValue& v, BindContext& ctx) {
        detail::bindNumber(out, v, ctx, "a number");
    }
};
template <>
struct FieldTraits<double> {
    static void bind(double& out, const LayoutValue& v, BindContext& ctx) {
        detail::bindNumber(out, v, ctx, "a number");
    }
};
template <>
struct FieldTraits<bool> {
    static void bind(bool& out, const LayoutValue& v, BindContext& ctx) {
        if (!v.asBool(out)) ctx.problem("expected true or false, found " + v.dump());
    }
};
template <>
struct FieldTraits<std::string> {
    static void bind(std::string& out, const LayoutValue& v, BindContext& ctx) {
        if (!v.asString(out)) ctx.problem("expected a text, found " + v.dump());
    }
};
template <>
struct FieldTraits<Vec2> {
    static void bind(Vec2& out, const LayoutValue& v, BindContext& ctx) {
        float f[2];
        if (detail::bindFloats(v, f, 2, ctx)) out = {f[0], f[1]};
    }
};
template <>
struct FieldTraits<Vec3> {
    static void bind(Vec3& out, const LayoutValue& v, BindContext& ctx) {
        float f[3];
        if (detail::bindFloats(v, f, 3, ctx)) out = {f[0], f[1], f[2]};
    }
};
template <>
struct FieldTraits<Color> {
    static void bind(Color& out, const LayoutValue& v, BindContext& ctx);
};
template <>
struct FieldTraits<Ref<GameObject>> {
    static void bind(Ref<GameObject>& out, const LayoutValue& v, BindContext& ctx) {
        out = detail::bindObjectName(v, ctx);
    }
};
template <class C>
requires std::derived_from<C, Component>
struct FieldTraits<Ref<C>> {
    static void bind(Ref<C>& out, const LayoutValue& v, BindContext& ctx) {
        out.reset();
        Ref<GameObject> object = detail::bindObjectName(v, ctx);
        if (!object) return;
        out = object->template get<C>();
        if (!out) ctx.problem("object \"" + object->name() + "\" has no " + C::kTypeName);
    }
};
template <>
struct FieldTraits<OperationBinding> {
    static void bind(OperationBinding& out, const LayoutValue& v, BindContext& ctx);
};
template <class T>
struct FieldTraits<std::vector<T>> {
    static void bind(std::vector<T>& out, const LayoutValue& v, BindContext& ctx) {
        out.clear();
        if (v.isNull()) return;
        if (!v.isArray()) {
            ctx.problem("expected a list, found " + v.dump());
            return;
        }
        out.resize(v.size());
        for (size_t i = 0; i < v.size(); ++i) FieldTraits<T>::bind(out[i], v.at(i), ctx);
    }
};
template <class T>
struct FieldTraits<LayoutList<T>> {
    static void bind(LayoutList<T>& out, const LayoutValue& v, BindContext& ctx) {
        FieldTraits<std::vector<typename LayoutList<T>::Element>>::bind(out.items(), v, ctx);
    }
};

template <class T>
class Layout {
  public:
    explicit Layout(TypeInfo& info) : info_(info) {}

    class FieldBuilder {
      public:
        explicit FieldBuilder(TypeInfo& info, size_t index) : info_(info), index_(index) {}
        // The fewest elements the component's logic indexes in this list.
        FieldBuilder& atLeast(int count) {
            info_.fields[index_].minimumCount = count;
            return *this;
        }
        // The children the component's logic reaches by position on each object of this list;
        // `coachline check` reports one missing or named otherwise.
        FieldBuilder& childPlaces(std::span<const ChildPlace> places) {
            info_.fields[index_].childPlaces.assign(places.begin(), places.end());
            return *this;
        }

      private:
        TypeInfo& info_;
        size_t index_;
    };

    template <class F, class C>
    requires std::derived_from<T, C> FieldBuilder field(std::string name, F C::*member) {
        FieldInfo f;
        std::string label = info_.name + "." + name;
        f.name = std::move(name);
        f.bind = [member, label, field = f.name](Component& c, const LayoutValue& v, BindContext& ctx) {
            F& slot = static_cast<T&>(c).*member;
            FieldTraits<F>::bind(slot, v, ctx);
            if (ctx.checksNames()) detail::NamingRule<F>::check(v, field, ctx);
            if constexpr (requires { slot.setLabel(label); }) slot.setLabel(label);
        };
        if constexpr (requires(F & slot) { slot.setLabel(label); })
            f.label = [member, label](Component& c) { (static_cast<T&>(c).*member).setLabel(label); };
        info_.fields.push_back(std::move(f));
        return FieldBuilder(info_, info_.fields.size() - 1);
    }

    // An operation callable by name: from a button, a delayed call or a script.
    // Operations take no argument or one integer, float or text; an operation
    // that returns a Routine starts it.
    template <class C, class R, class... A>
    requires std::derived_from<T, C> &&(sizeof...(A) <= 1) Layout& op(std::string name, R (C::*fn)(A...)) {
        OperationInfo o;
        o.name = std::move(name);
        o.arg = argKind<std::decay_t<A>...>();
        o.call = [fn](Component& c, const OpArg& arg) {
            T& self = static_cast<T&>(c);
            if constexpr (sizeof...(A) == 0) {
                finish(self, [&] { return (self.*fn)(); });
            } else {
                finish(self, [&] { return (self.*fn)(convert<std::decay_t<A>...>(arg)); });
            }
        };
        info_.operations.push_back(std::move(o));
        return *this;
    }

    // Pulls in the fields and operations a base component declares.
    template <class B>
    requires std::derived_from<T, B> Layout& inherit() {
        Layout<B> base(info_);
        B::describe(base);
        return *this;
    }

  private:
    template <class... A>
    static ArgKind argKind() {
        if constexpr (sizeof...(A) == 0) {
            return ArgKind::None;
        } else {
            using A0 = std::tuple_element_t<0, std::tuple<A...>>;
            if constexpr (std::is_same_v<A0, std::string>)
                return ArgKind::Text;
            else if constexpr (std::is_floating_point_v<A0>)
                return ArgKind::Float;
            else
                return ArgKind::Int;
        }
    }
    template <class A>
    static A convert(const OpArg& arg) {
        if constexpr (std::is_same_v<A, std::string>)
            return opArgText(arg);
        else if constexpr (std::is_floating_point_v<A>)
            return static_cast<A>(opArgFloat(arg));
        else if constexpr (std::is_same_v<A, bool>)
            return opArgInt(arg) != 0;
        else
            return static_cast<A>(opArgInt(arg));
    }
    template <class Call>
    static void finish(T& self, Call&& call) {
        using R = decltype(call());
        if constexpr (std::is_same_v<R, Routine>) {
            self.startRoutine(call());
        } else {
            call();
        }
    }

    TypeInfo& info_;
};

template <class T>
const TypeInfo& TypeRegistry::add() {
    auto key = std::type_index(typeid(T));
    if (auto it = byType_.find(key); it != byType_.end()) return *it->second;
    auto info = std::make_unique<TypeInfo>();
    info->name = T::kTypeName;
    info->create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    if constexpr (requires(Layout<T> & l) { T::describe(l); }) {
        Layout<T> layout(*info);
        T::describe(layout);
    }
    const TypeInfo& result = *info;
    byName_[info->name] = &result;
    byType_[key] = std::move(info);
    return result;
}

}  // namespace engine
