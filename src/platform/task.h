#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/routine.h"

namespace platform {

enum class TaskStatus { Running, Completed, Faulted, Canceled };

// What awaiting a failed or cancelled task throws inside a routine.
class TaskError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

template <class T = void>
class Task;

namespace detail {
void reportContinuationError(const char* what);

template <class T>
struct TaskState {
    using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;
    TaskStatus status = TaskStatus::Running;
    std::string error;
    Value value{};
    // Held without a handle on the task itself, so that a request that never
    // settles frees its continuations with it.
    std::vector<std::function<void(const Task<T>&)>> continuations;
};
}  // namespace detail

// The result of an online-service request that finishes later. The service
// settles it on the main thread, frames after the request; a routine can
// `co_await` it (a failure rethrows as TaskError) and plain code can attach a
// continuation with then(). A default-made task counts as already completed.
template <class T = void>
class TaskSource;

template <class T>
class Task {
  public:
    using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    Task() = default;
    static Task completed(Value value = {}) {
        Task t(std::make_shared<State>());
        t.state_->status = TaskStatus::Completed;
        t.state_->value = std::move(value);
        return t;
    }

    TaskStatus status() const { return state_ ? state_->status : TaskStatus::Completed; }
    bool isDone() const { return status() != TaskStatus::Running; }
    bool succeeded() const { return status() == TaskStatus::Completed; }
    bool isFaulted() const { return status() == TaskStatus::Faulted; }
    bool isCanceled() const { return status() == TaskStatus::Canceled; }
    std::string error() const { return state_ ? state_->error : std::string(); }
    // The value of a completed task; a default value otherwise.
    Value result() const { return state_ && succeeded() ? state_->value : Value{}; }
    // Two handles on the same request.
    bool sameAs(const Task& other) const { return state_ == other.state_; }

    // Runs `next` once the task has ended, successful or not: on the main
    // thread where the service settles it, or at once if it already has.
    void then(std::function<void(const Task&)> next) const {
        if (isDone()) {
            next(*this);
            return;
        }
        state_->continuations.push_back(std::move(next));
    }

    // co_await support: the routine resumes on the first frame after the task ends.
    bool await_ready() const noexcept { return isDone(); }
    void await_suspend(std::coroutine_handle<> h) const {
        auto state = state_;
        engine::UntilAwaiter wake{[state] { return state->status != TaskStatus::Running; }};
        wake.await_suspend(h);
    }
    T await_resume() const {
        if (isFaulted()) throw TaskError(error());
        if (isCanceled()) throw TaskError("The operation was canceled.");
        if constexpr (!std::is_void_v<T>) return result();
    }

  private:
    template <class>
    friend class TaskSource;
    using State = detail::TaskState<T>;
    explicit Task(std::shared_ptr<State> state) : state_(std::move(state)) {}

    std::shared_ptr<State> state_;
};

// The service's side of a task: settles it once; later calls are ignored.
template <class T>
class TaskSource {
  public:
    using Value = typename Task<T>::Value;

    TaskSource() : state_(std::make_shared<State>()) {}
    Task<T> task() const { return Task<T>(state_); }

    void complete(Value value = {}) {
        if (!running()) return;
        state_->value = std::move(value);
        settle(TaskStatus::Completed, {});
    }
    void fail(std::string error) {
        if (running()) settle(TaskStatus::Faulted, std::move(error));
    }
    void cancel() {
        if (running()) settle(TaskStatus::Canceled, "The operation was canceled.");
    }

  private:
    using State = detail::TaskState<T>;
    bool running() const { return state_->status == TaskStatus::Running; }
    void settle(TaskStatus status, std::string error) {
        state_->status = status;
        state_->error = std::move(error);
        // Continuations may start new requests: run the list as it stood.
        auto continuations = std::move(state_->continuations);
        state_->continuations.clear();
        Task<T> settled(state_);
        for (auto& next : continuations) {
            try {
                next(settled);
            } catch (const std::exception& e) {
                detail::reportContinuationError(e.what());
            }
        }
    }

    std::shared_ptr<State> state_;
};

}  // namespace platform
