#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Behaviour;

// Named delayed and repeating calls of behaviours' registered methods, due in game time.
class DelayedCalls {
  public:
    DelayedCalls() { calls_.reserve(32); }

    void Add(Behaviour& owner, std::string_view method, double dueTime, double repeatRate);
    void Cancel(const Behaviour& owner, std::string_view method);
    void CancelAll(const Behaviour& owner);
    bool IsPending(const Behaviour& owner, std::string_view method) const;

    // Runs the calls due at this game time, in the order they fall due.
    void Run(double gameTime);

  private:
    struct Call {
        Behaviour* owner;
        std::string method;
        double due;
        double repeatRate;  // 0: once
        bool cancelled = false;
    };
    std::vector<Call> calls_;
};

}  // namespace platform
