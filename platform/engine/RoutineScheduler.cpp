/*
 * Steps suspended coroutines through the phases of a frame. Start and Run both pass an entry's
 * index to Advance, which resumes the innermost unfinished routine again and again until its wait
 * is not over, then keeps that wait and its phase in the entry so that later passes can skip it
 * cheaply. Stopping only sets flags; frames are destroyed in Sweep, once the outermost Start or
 * Run is back at depth 0. That lets a routine start or stop others, or itself, while it is being
 * resumed.
 */
#include "platform/engine/RoutineScheduler.h"

#include "platform/core/Log.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace platform {

RoutineScheduler::RoutineScheduler() {
    entries_.reserve(64);
}

// Destroying a root is enough: each promise destroys the child it still holds, so the whole chain
// of awaited routines goes with it.
RoutineScheduler::~RoutineScheduler() {
    for (Entry& entry : entries_) entry.root.destroy();
}

// For the timed kinds, `until` is only the present clock value; the duration is not known here, so
// the caller has to add it.
RoutineWait RoutineScheduler::StampedWait(RoutineWait::Kind kind) {
    const FrameClock& clock = Engine::Current().Clock();
    RoutineWait wait;
    wait.kind = kind;
    wait.frame = clock.frameCount;
    wait.physicsStep = clock.physicsSteps;
    wait.suspendedAtEndOfFrame = clock.atEndOfFrame;
    if (kind == RoutineWait::Kind::GameSeconds) wait.until = clock.gameTime;
    if (kind == RoutineWait::Kind::RealSeconds) wait.until = clock.realtimeSinceStartup;
    return wait;
}

// An empty routine uses up no id and adds no entry.
RoutineHandle RoutineScheduler::Start(Behaviour& owner, Routine routine, std::string name) {
    Routine::Handle root = routine.Release();
    if (!root) return {};
    const std::uint64_t id = nextId_++;
    const std::size_t index = entries_.size();
    entries_.push_back(Entry{id, &owner, std::move(name), root});
    ++depth_;
    // The first step runs in whatever phase the caller is in: its initial wait is always ready.
    // Nothing is swept while depth_ > 0, so the entry keeps its index.
    Advance(index, Phase::Update);
    --depth_;
    // Read before Sweep, which may move or remove the entry at this index. A routine that was
    // stopped during its first step also yields an empty handle.
    const bool finished = entries_[index].stopped;
    if (depth_ == 0 && sweepDue_) Sweep();
    return finished ? RoutineHandle{} : RoutineHandle{id};
}

// An empty handle matches nothing, because ids are handed out from 1.
void RoutineScheduler::Stop(const Behaviour& owner, RoutineHandle handle) {
    for (Entry& entry : entries_) {
        if (entry.id == handle.id && entry.owner == &owner) MarkStopped(entry);
    }
}

void RoutineScheduler::StopNamed(const Behaviour& owner, std::string_view name) {
    for (Entry& entry : entries_) {
        if (entry.owner == &owner && entry.name == name) MarkStopped(entry);
    }
}

void RoutineScheduler::StopAll(const Behaviour& owner) {
    for (Entry& entry : entries_) {
        if (entry.owner == &owner) MarkStopped(entry);
    }
}

// Stopped entries can linger until the next sweep, so being in the list does not yet mean running.
bool RoutineScheduler::IsRunning(const Behaviour& owner, RoutineHandle handle) const {
    return handle && std::any_of(entries_.begin(), entries_.end(), [&](const Entry& entry) {
               return entry.id == handle.id && entry.owner == &owner && !entry.stopped;
           });
}

std::size_t RoutineScheduler::Count() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& entry) { return !entry.stopped; }));
}

void RoutineScheduler::Run(Phase phase) {
    ++depth_;
    // Routines started during this pass were stepped by Start and wait for a later phase or frame.
    const std::size_t count = entries_.size();
    const FrameClock& clock = Engine::Current().Clock();
    for (std::size_t index = 0; index < count; ++index) {
        // This reference is good only until Advance: a resumed routine may start another, and the
        // append can reallocate the vector.
        const Entry& entry = entries_[index];
        if (entry.waitsFor != phase) continue;
        // Most waits are timed and far from their end: told without walking to the innermost routine.
        if (!entry.stopped && entry.wait != nullptr && ClockShort(*entry.wait, clock)) continue;
        Advance(index, phase);
    }
    --depth_;
    if (depth_ == 0 && sweepDue_) Sweep();
}

RoutineScheduler::Phase RoutineScheduler::PhaseOf(RoutineWait::Kind kind) {
    switch (kind) {
        case RoutineWait::Kind::EndOfFrame:
            return Phase::EndOfFrame;
        case RoutineWait::Kind::PhysicsStep:
            return Phase::PhysicsStep;
        default:
            return Phase::Update;
    }
}

// False does not mean ready, only that the clock does not rule it out. With `until` at 12.5, a
// clock of 12.4 is short, while 12.5 is left for Ready to decide, so the comparisons here must
// stay the exact opposite of those there.
bool RoutineScheduler::ClockShort(const RoutineWait& wait, const FrameClock& clock) {
    switch (wait.kind) {
        case RoutineWait::Kind::GameSeconds:
            return clock.gameTime < wait.until;
        case RoutineWait::Kind::RealSeconds:
            return clock.realtimeSinceStartup < wait.until;
        default:
            return false;
    }
}

void RoutineScheduler::MarkStopped(Entry& entry) {
    entry.stopped = true;
    sweepDue_ = true;
}

bool RoutineScheduler::Ready(const RoutineWait& wait, Phase phase) const {
    const FrameClock& clock = Engine::Current().Clock();
    // A routine suspended in frame 10 resumes in frame 11 at the earliest, even after a wait of
    // zero seconds. Without this, Advance would keep resuming a routine that loops on NextFrame
    // and never return.
    const bool laterFrame = clock.frameCount > wait.frame;
    switch (wait.kind) {
        case RoutineWait::Kind::None:
            return true;
        case RoutineWait::Kind::NextFrame:
            return phase == Phase::Update && laterFrame;
        case RoutineWait::Kind::GameSeconds:
            return phase == Phase::Update && laterFrame && clock.gameTime >= wait.until;
        case RoutineWait::Kind::RealSeconds:
            return phase == Phase::Update && laterFrame && clock.realtimeSinceStartup >= wait.until;
        case RoutineWait::Kind::Until:
            return phase == Phase::Update && laterFrame && wait.condition();
        case RoutineWait::Kind::While:
            return phase == Phase::Update && laterFrame && !wait.condition();
        case RoutineWait::Kind::EndOfFrame:
            // Suspended during Update of frame 10, the routine resumes at the end of frame 10;
            // suspended in that end-of-frame pass itself, it waits for frame 11.
            return phase == Phase::EndOfFrame && (laterFrame || !wait.suspendedAtEndOfFrame);
        case RoutineWait::Kind::PhysicsStep:
            // Compares step counts, not frames, so a wait begun after step 7 is over at step 8
            // even within the same frame.
            return phase == Phase::PhysicsStep && clock.physicsSteps > wait.physicsStep;
    }
    return false;
}

// Each turn of the loop finds the innermost routine, tests its wait and resumes it once. It ends
// when a wait is not over or the entry is stopped, whether by finishing, by failing or by a call
// made from inside the routine.
void RoutineScheduler::Advance(std::size_t index, Phase phase) {
    // Entries may be appended while a routine runs, so the entry is looked up again after each resume.
    while (!entries_[index].stopped) {
        // The deepest routine still running; a finished child is collected when its parent resumes.
        Routine::Handle innermost = entries_[index].root;
        while (innermost.promise().child && !innermost.promise().child.done())
            innermost = innermost.promise().child;

        // Until and While conditions are game code and run inside Ready. A standard exception from
        // one ends the whole entry and is not passed on to an outer routine.
        try {
            if (!Ready(innermost.promise().wait, phase)) {
                entries_[index].waitsFor = PhaseOf(innermost.promise().wait.kind);
                entries_[index].wait = &innermost.promise().wait;
                return;
            }
        } catch (const std::exception& error) {
            Entry& entry = entries_[index];
            Log::Error("Exception in a wait condition of {} on '{}': {}", entry.owner->TypeName(),
                       entry.owner->name(), error.what());
            MarkStopped(entry);
            return;
        }

        entries_[index].running = true;
        // An exception in the routine's body does not come out of this call: the promise stores
        // it, so the flag below is still cleared.
        innermost.resume();
        entries_[index].running = false;

        if (!innermost.done()) continue;
        // With its wait reset to None, the parent is ready in any phase. The next turn stops its
        // walk at the parent, since the child is done, and resumes it in this same pass.
        if (innermost != entries_[index].root) {
            // The outer routine picks up its finished child (and any exception of it) right away.
            innermost.promise().parent.promise().wait = RoutineWait{};
            continue;
        }
        Entry& entry = entries_[index];
        if (entry.root.promise().error) {
            try {
                std::rethrow_exception(entry.root.promise().error);
            } catch (const std::exception& error) {
                Log::Error("Exception in a routine of {} on '{}': {}", entry.owner->TypeName(),
                           entry.owner->name(), error.what());
            } catch (...) {
                Log::Error("Unknown exception in a routine of {} on '{}'", entry.owner->TypeName(),
                           entry.owner->name());
            }
        }
        MarkStopped(entry);
    }
}

// With A, B (stopped) and C, A stays in slot 0, B's frame is destroyed, C moves to slot 1 and the
// leftover slot 2 is erased. Erasing an entry does not touch its frame, as a coroutine handle owns
// nothing.
void RoutineScheduler::Sweep() {
    // In-place compaction that keeps start order and allocates nothing. A stopped entry still
    // running waits for the next sweep.
    sweepDue_ = false;
    std::size_t kept = 0;
    for (std::size_t index = 0; index < entries_.size(); ++index) {
        Entry& entry = entries_[index];
        if (entry.stopped && !entry.running) {
            entry.root.destroy();
            continue;
        }
        sweepDue_ = sweepDue_ || entry.stopped;
        if (kept != index) entries_[kept] = std::move(entry);
        ++kept;
    }
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(kept), entries_.end());
}

}  // namespace platform
