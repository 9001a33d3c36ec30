#pragma once

#include "platform/core/BlockPool.h"
#include "platform/engine/Task.h"

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>

namespace platform {

// What a suspended routine waits for. Written by the awaitables below, read by the scheduler.
struct RoutineWait {
    enum class Kind { None, NextFrame, GameSeconds, RealSeconds, EndOfFrame, PhysicsStep, Until, While };
    Kind kind = Kind::None;
    double until = 0.0;               // for the timed waits: the clock value to reach
    std::function<bool()> condition;  // for Until and While
    std::uint64_t frame = 0;          // frame in which the routine suspended
    std::uint64_t physicsStep = 0;    // physics steps run when it suspended
    bool suspendedAtEndOfFrame = false;
};

// Waits a routine can `co_await`. Timed waits count from the moment of the await.
struct NextFrame {};  // resume in the next frame, after Update
struct WaitForSeconds {
    double seconds;
};  // game time: stops while the time scale is 0
struct WaitForSecondsRealtime {
    double seconds;
};
struct WaitForEndOfFrame {};
struct WaitForPhysicsStep {};  // resume after the next physics step
struct WaitUntil {
    std::function<bool()> condition;
};
struct WaitWhile {
    std::function<bool()> condition;
};

// A resumable routine written as a C++20 coroutine returning Routine. Started through
// Behaviour::StartRoutine, which runs it at once up to its first wait; the engine then resumes it
// once its wait is over. A routine may `co_await` another Routine: the inner one runs to its end
// first, and an exception in it continues in the outer one. Awaiting a Task (Task.h) waits for the
// platform's answer to an asynchronous request.
class Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        RoutineWait wait;
        Handle child;   // inner routine being awaited, owned by this frame
        Handle parent;  // outer routine awaiting this one
        std::exception_ptr error;

        promise_type() = default;
        promise_type(const promise_type&) = delete;
        promise_type& operator=(const promise_type&) = delete;
        ~promise_type() {
            if (child) child.destroy();
        }

        // Frames come from the program's block pool: routines start all the time (a traffic car that
        // comes back starts one), and a frame that ends serves the next.
        static void* operator new(std::size_t size) { return BlockPool::Shared().Allocate(size); }
        static void operator delete(void* frame) noexcept { BlockPool::Shared().Free(frame); }

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(WaitForSeconds wait);
        std::suspend_always await_transform(WaitForSecondsRealtime wait);
        std::suspend_always await_transform(WaitForEndOfFrame);
        std::suspend_always await_transform(WaitForPhysicsStep);
        std::suspend_always await_transform(WaitUntil wait);
        std::suspend_always await_transform(WaitWhile wait);

        struct ChildAwaiter {
            promise_type* self;
            bool await_ready() const noexcept { return false; }
            void await_suspend(Handle) const noexcept {}
            void await_resume() const;
        };
        ChildAwaiter await_transform(Routine child);

        // Awaiting a platform task resumes in a later frame, once it has an answer (or its bound ran out).
        template <typename T>
        struct TaskAwaiter {
            TaskWait<T> request;
            bool await_ready() const noexcept { return false; }
            void await_suspend(Handle) const noexcept {}
            T await_resume() const { return request.Result(); }
        };
        template <typename T>
        TaskAwaiter<T> await_transform(TaskWait<T> request) {
            await_transform(WaitUntil{request.DoneOrExpired()});
            return TaskAwaiter<T>{std::move(request)};
        }
        template <typename T>
        TaskAwaiter<T> await_transform(Task<T> task) {
            return await_transform(TaskWait<T>{std::move(task)});
        }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    explicit operator bool() const { return static_cast<bool>(handle_); }
    Handle Release();

  private:
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

}  // namespace platform
