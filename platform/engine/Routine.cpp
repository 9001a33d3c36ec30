/*
 * Turns each co_await into a RoutineWait stored in the promise, followed by a plain suspension;
 * the scheduler reads that record to decide when to resume. Awaiting another routine links both
 * promises through child and parent, and the outer promise then owns the inner frame. Otherwise a
 * frame belongs to its Routine object until Release hands it over.
 */
#include "platform/engine/Routine.h"

#include "platform/engine/RoutineScheduler.h"

#include <utility>

namespace platform {
namespace {

std::suspend_always Suspend(RoutineWait& wait, RoutineWait::Kind kind) {
    wait = RoutineScheduler::StampedWait(kind);
    return {};
}

}  // namespace

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    return Suspend(wait, RoutineWait::Kind::NextFrame);
}

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds request) {
    Suspend(wait, RoutineWait::Kind::GameSeconds);
    // The stamp already holds the current clock value, so a 2 second wait begun at 10.5 ends at
    // 12.5.
    wait.until += request.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime request) {
    Suspend(wait, RoutineWait::Kind::RealSeconds);
    wait.until += request.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForEndOfFrame) {
    return Suspend(wait, RoutineWait::Kind::EndOfFrame);
}

std::suspend_always Routine::promise_type::await_transform(WaitForPhysicsStep) {
    return Suspend(wait, RoutineWait::Kind::PhysicsStep);
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil request) {
    Suspend(wait, RoutineWait::Kind::Until);
    wait.condition = std::move(request.condition);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitWhile request) {
    Suspend(wait, RoutineWait::Kind::While);
    wait.condition = std::move(request.condition);
    return {};
}

Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine inner) {
    // Kind None is ready in any phase, so awaiting an empty Routine lets the outer one continue at
    // once.
    wait = RoutineWait{};
    child = inner.Release();
    if (child) child.promise().parent = Handle::from_promise(*this);
    return ChildAwaiter{this};
}

void Routine::promise_type::ChildAwaiter::await_resume() const {
    // Clearing child first keeps the promise's destructor from destroying the frame a second time.
    // The error is copied out before destroy() because it is stored inside that frame.
    Handle finished = std::exchange(self->child, {});
    if (!finished) return;
    std::exception_ptr error = finished.promise().error;
    finished.destroy();
    if (error) std::rethrow_exception(error);
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

Routine::Handle Routine::Release() {
    return std::exchange(handle_, {});
}

}  // namespace platform
