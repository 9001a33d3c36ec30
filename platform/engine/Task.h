#pragma once

#include "platform/engine/FrameClock.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>

namespace platform {

// How an awaited task ended without a result: the request failed, or the wait's bound ran out.
class TaskFailed : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};
class TaskTimedOut final : public TaskFailed {
  public:
    using TaskFailed::TaskFailed;
};

template <typename T>
class TaskSource;
template <typename T>
struct TaskWait;

namespace detail {
template <typename T>
struct TaskState {
    std::optional<T> value;
    std::optional<std::string> error;
    bool done() const { return value.has_value() || error.has_value(); }
};
}  // namespace detail

// The answer to an asynchronous platform request. A routine awaits it with `co_await task` and
// resumes in a later frame once the request has succeeded (the expression yields the value) or
// failed (a TaskFailed with the failure's message continues in the routine). `co_await
// task.Within(seconds)` also gives up after that much real time with TaskTimedOut; an answer
// arriving after that changes nothing for the routine. Tasks belong to the main thread: a producer
// answering on another thread hands its answer to the main thread first.
template <typename T = std::monostate>
class Task {
  public:
    bool IsDone() const { return state_->done(); }
    bool Succeeded() const { return state_->value.has_value(); }
    bool Failed() const { return state_->error.has_value(); }
    // The failure's message; empty unless the task failed.
    std::string Error() const { return state_->error.value_or(std::string{}); }
    // Throws TaskFailed unless the task succeeded.
    const T& Value() const {
        if (state_->error) throw TaskFailed(*state_->error);
        if (!state_->value) throw TaskFailed("the task has not finished");
        return *state_->value;
    }

    TaskWait<T> Within(double seconds) const { return TaskWait<T>{*this, seconds}; }

  private:
    friend class TaskSource<T>;
    explicit Task(std::shared_ptr<detail::TaskState<T>> state) : state_(std::move(state)) {}
    std::shared_ptr<detail::TaskState<T>> state_;
};

// The producer's side of a task. The first answer counts: a second one (a duplicate or a late
// callback) is ignored and returns false.
template <typename T = std::monostate>
class TaskSource {
  public:
    TaskSource() : state_(std::make_shared<detail::TaskState<T>>()) {}

    Task<T> task() const { return Task<T>(state_); }
    bool IsDone() const { return state_->done(); }

    bool Succeed(T value = T{}) {
        if (state_->done()) return false;
        state_->value.emplace(std::move(value));
        return true;
    }
    bool Fail(std::string message) {
        if (state_->done()) return false;
        state_->error.emplace(std::move(message));
        return true;
    }

  private:
    std::shared_ptr<detail::TaskState<T>> state_;
};

// A task awaited with a bound on the real time the routine waits for it (see Task::Within).
template <typename T>
struct TaskWait {
    Task<T> task;
    double seconds = std::numeric_limits<double>::infinity();

    // The resume condition, with the bound counted from now.
    std::function<bool()> DoneOrExpired() const {
        const double deadline = Time::RealtimeSinceStartupAsDouble() + std::max(0.0, seconds);
        return [task = task, deadline] {
            return task.IsDone() || Time::RealtimeSinceStartupAsDouble() >= deadline;
        };
    }

    T Result() const {
        if (!task.IsDone()) throw TaskTimedOut(fmt::format("no answer within {:g} s", seconds));
        return task.Value();
    }
};

}  // namespace platform
