#pragma once

#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Behaviour;
struct FrameClock;

// Identifies one started routine; an empty handle (id 0) stands for a routine that never started.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

// Steps the engine's routines. Each routine belongs to a behaviour and dies with it, or when the
// behaviour's object is deactivated. The innermost awaited routine is resumed by this loop, never by
// symmetric transfer, so deep chains of routines that finish at once cannot overflow the stack.
class RoutineScheduler {
  public:
    enum class Phase { Update, EndOfFrame, PhysicsStep };

    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once up to its first wait, then keeps it unless it already finished.
    RoutineHandle Start(Behaviour& owner, Routine routine, std::string name = {});
    // Handles act only on their owner's routines: a copied behaviour keeps the original's handle values.
    void Stop(const Behaviour& owner, RoutineHandle handle);
    void StopNamed(const Behaviour& owner, std::string_view name);
    void StopAll(const Behaviour& owner);
    bool IsRunning(const Behaviour& owner, RoutineHandle handle) const;
    std::size_t Count() const;

    // Resumes every routine whose wait is over in this phase; frees finished and stopped ones.
    void Run(Phase phase);

    // A wait stamped with the current frame and clocks (used by the awaitables).
    static RoutineWait StampedWait(RoutineWait::Kind kind);

  private:
    struct Entry {
        std::uint64_t id;
        Behaviour* owner;
        std::string name;
        Routine::Handle root;
        bool stopped = false;
        bool running = false;
        // The phase in which the innermost routine's wait can end (every wait it can be left with
        // after a step ends in one phase only): a pass of another phase leaves the entry alone.
        Phase waitsFor = Phase::Update;
        // That wait, in the innermost routine's frame (which lives until the routine resumes or the
        // entry is swept); null before the first wait.
        const RoutineWait* wait = nullptr;
    };

    static Phase PhaseOf(RoutineWait::Kind kind);
    // A wait for a clock that has not reached its time yet: not ready, whatever else Ready would ask.
    static bool ClockShort(const RoutineWait& wait, const FrameClock& clock);
    void MarkStopped(Entry& entry);

    bool Ready(const RoutineWait& wait, Phase phase) const;
    void Advance(std::size_t index, Phase phase);
    void Sweep();

    std::vector<Entry> entries_;
    std::uint64_t nextId_ = 1;
    int depth_ = 0;          // nesting of Run/Start calls; entries are swept only at depth 0
    bool sweepDue_ = false;  // an entry was stopped since the last sweep
};

}  // namespace platform
