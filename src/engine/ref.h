#pragma once

#include <concepts>
#include <memory>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "engine/object.h"

namespace engine {

template <class T>
class Ref;
template <class To, class From>
Ref<To> refCast(const Ref<From>& from);

namespace detail {
// One line for each type and field whose empty handle is dereferenced, then an assertion in
// debug and sanitizer builds (kEmptyRefAsserts). `field` is the layout field the handle was bound
// through ("GameplayController.completepanel"), or null for a handle no field names.
void reportEmptyRef(const char* typeName, const std::type_info& type, const char* field);
// Keeps a stand-in alive while the statement that asked for it may still use it: the last few
// hundred are kept, the oldest let go.
void keepStandIn(std::unique_ptr<Object> standIn);
// A stable copy of a field's label, for handles to point at.
const char* internLabel(std::string_view label);

template <class T>
const char* typeNameOf() {
    if constexpr (requires { T::kTypeName; })
        return T::kTypeName;
    else
        return nullptr;
}
}  // namespace detail

#if !defined(NDEBUG) || defined(COACHLINE_CHECKED_HANDLES)
inline constexpr bool kEmptyRefAsserts = true;
#else
inline constexpr bool kEmptyRefAsserts = false;
#endif

// A detached, default-made object whose operations touch nothing of the running game. Each call
// makes a fresh one, so that what is written through one empty handle is never read back
// through another.
template <class T>
T& detachedStandIn() {
    auto made = std::make_unique<T>();
    made->detachAsNullInstance();
    T& standIn = *made;
    detail::keepStandIn(std::move(made));
    return standIn;
}

// A handle to a game object or component that reads as empty once the object
// is destroyed. Cheap to copy; never keeps its object alive.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T& object) : slot_(object.handleSlot()), generation_(object.handleGeneration()) {}
    Ref(T* object) {
        if (object) *this = Ref(*object);
    }
    template <class U>
    requires std::derived_from<U, T> &&(!std::same_as<U, T>)Ref(const Ref<U>& other) : Ref(other.get()) {
        field_ = other.label();
    }
    Ref(const Ref&) = default;
    // A handle stored into a field keeps the field's name unless the new one brings its own.
    Ref& operator=(const Ref& other) {
        slot_ = other.slot_;
        generation_ = other.generation_;
        if (other.field_) field_ = other.field_;
        return *this;
    }

    T* get() const { return static_cast<T*>(object_table::resolve(slot_, generation_)); }
    explicit operator bool() const { return get() != nullptr; }
    bool empty() const { return get() == nullptr; }

    // Where emptiness is expected, check get() first: dereferencing an empty handle is reported
    // (and asserts in debug builds); it then answers with a fresh detached stand-in.
    T* operator->() const {
        if (T* p = get()) return p;
        detail::reportEmptyRef(detail::typeNameOf<T>(), typeid(T), field_);
        return &detachedStandIn<T>();
    }
    T& operator*() const { return *operator->(); }

    void reset() { slot_ = generation_ = 0; }

    // "GameplayController.completepanel": the field the handle was bound through, named in
    // the report of an empty dereference.
    const char* label() const { return field_; }
    void setLabel(std::string_view label) { field_ = detail::internLabel(label); }

    friend bool operator==(const Ref& a, const Ref& b) {
        return a.slot_ == b.slot_ && a.generation_ == b.generation_;
    }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.empty(); }

    // The usual game-code forms on object handles: `completepanel.show()`.
    void show() const requires requires(T& t) { t.show(); }
    {
        if (T* p = get()) p->show();
    }
    void hide() const requires requires(T& t) { t.hide(); }
    {
        if (T* p = get()) p->hide();
    }
    void setActive(bool active) const requires requires(T& t) { t.setActive(true); }
    {
        if (T* p = get()) p->setActive(active);
    }

  private:
    template <class To, class From>
    friend Ref<To> refCast(const Ref<From>& from);

    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
    const char* field_ = nullptr;
};

template <class To, class From>
Ref<To> refCast(const Ref<From>& from) {
    Ref<To> to(dynamic_cast<To*>(from.get()));
    to.field_ = from.label();
    return to;
}

}  // namespace engine
