#pragma once

namespace game {

// The nitro of the car being shown and tuned (garage: the car's modification applier), for the nitro
// offer and the nitro reward.
class ICarNitro {
  public:
    // True when the car has an upgrade manager that does not own nitro yet: the offer is worth showing.
    virtual bool NitroMissing() = 0;
    // Nitro owned, applied and stored through the car's upgrade manager; nothing without one.
    virtual void UpgradeNitro() = 0;

  protected:
    ~ICarNitro() = default;
};

}  // namespace game
