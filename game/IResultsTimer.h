#pragma once

namespace game {

// The results panel's 3x countdown (rewards), started by the panel when the player dies.
class IResultsTimer {
  public:
    virtual void StartTimerSignal() = 0;

  protected:
    ~IResultsTimer() = default;
};

}  // namespace game
