#pragma once

#include <concepts>
#include <memory>
#include <type_traits>

#include "engine/object.h"

namespace engine {

// The stand-in behind an empty handle: a detached, default-made object whose
// operations touch nothing of the running game. Layout data with a missing
// element therefore skips the step instead of crashing.
template <class T>
T& nullInstance() {
    static const std::unique_ptr<T> instance = [] {
        auto p = std::make_unique<T>();
        p->detachAsNullInstance();
        return p;
    }();
    return *instance;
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
    requires std::derived_from<U, T> &&(!std::same_as<U, T>)Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return static_cast<T*>(object_table::resolve(slot_, generation_)); }
    explicit operator bool() const { return get() != nullptr; }
    bool empty() const { return get() == nullptr; }

    // Never null: an empty handle answers with the detached stand-in.
    T* operator->() const {
        T* p = get();
        return p ? p : &nullInstance<T>();
    }
    T& operator*() const { return *operator->(); }

    void reset() { slot_ = generation_ = 0; }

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
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

template <class To, class From>
Ref<To> refCast(const Ref<From>& from) {
    return Ref<To>(dynamic_cast<To*>(from.get()));
}

}  // namespace engine
