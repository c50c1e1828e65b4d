#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

#include "engine/ticks.h"

namespace engine {

// A timed routine: a C++20 coroutine run by the engine's scheduler, so that a
// script reads like the behaviour it implements:
//
//     Routine Door::openAndClose() {
//         animator->setBool("open", true);
//         co_await wait(2);
//         animator->setBool("open", false);
//     }
//
// A routine belongs to the component that started it. Awaiting another
// routine runs that one to its end as a step of this one.
class Routine {
  public:
    struct promise_type {
        std::coroutine_handle<> continuation;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }

        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto next = h.promise().continuation;
                return next ? next : std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle release() { return std::exchange(handle_, {}); }
    bool valid() const { return static_cast<bool>(handle_); }

    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting) noexcept {
        handle_.promise().continuation = awaiting;
        return handle_;
    }
    void await_resume() const noexcept {}

  private:
    Handle handle_;
};

enum class WaitKind { Scaled, Realtime, NextFrame, EndOfFrame };

struct WaitAwaiter {
    WaitKind kind;
    Ticks length;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

struct UntilAwaiter {
    std::function<bool()> condition;
    bool await_ready() const { return !condition || condition(); }
    void await_suspend(std::coroutine_handle<> h);
    void await_resume() const noexcept {}
};

// Waits in scaled game time: stops while the time scale is 0. It resumes on
// the first frame at which that much game time has passed since the wait began.
template <class Seconds>
requires std::is_arithmetic_v<Seconds> WaitAwaiter wait(Seconds seconds) {
    return {WaitKind::Scaled, toTicks(seconds)};
}
// Waits in real time, whatever the time scale.
template <class Seconds>
requires std::is_arithmetic_v<Seconds> WaitAwaiter waitRealtime(Seconds seconds) {
    return {WaitKind::Realtime, toTicks(seconds)};
}
inline WaitAwaiter nextFrame() {
    return {WaitKind::NextFrame, Ticks{0}};
}
inline WaitAwaiter endOfFrame() {
    return {WaitKind::EndOfFrame, Ticks{0}};
}
// Resumes on the first frame after the condition holds; checked once per frame.
inline UntilAwaiter until(std::function<bool()> condition) {
    return {std::move(condition)};
}

// Identifies one started routine; goes stale when the routine ends.
struct RoutineHandle {
    uint32_t slot = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return slot != 0; }
};

}  // namespace engine
