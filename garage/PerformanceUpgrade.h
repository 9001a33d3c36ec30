#pragma once

#include "game/IPerformanceUpgrade.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

#include <optional>
#include <string_view>

namespace platform {
class CarController;
}

namespace game {

// One levelled performance upgrade of a car (engine, brake, handling, speed): level 0 keeps the car's
// own stock value of one driving quantity, level 5 sets the upgrade's maximum, the levels between
// interpolate linearly. The level is stored per car under CarKeyPrefix + the upgrade's key. Owned and
// driven by the car's upgrade manager; the car's run state sets the maximum when the car wakes.
class PerformanceUpgrade : public platform::Behaviour, public IPerformanceUpgrade {
  public:
    static constexpr int kMaxLevel = 5;

    // Keeps the maximum at or above the car's present value.
    void Update() override;

    // Captures the stock value once, loads the stored level and applies it (nothing is stored).
    void Initialize();
    // Applies the level and stores it; nothing without a vehicle controller.
    void UpdateStats();

    int level() const { return level_; }
    // Levels above 5 are ignored; a level below 0 counts as 0, which yields the stock value anyway.
    void SetLevel(int level);

    // The value reached at level 5 (the derived component's public setting).
    virtual float& maximum() = 0;
    // Takes this upgrade's own maximum from the car's maxima.
    void ApplyUpgradeMaxima(const UpgradeMaxima& maxima) override { maximum() = maxima.*maximumField_; }

  protected:
    PerformanceUpgrade(std::string_view key, float UpgradeMaxima::*maximumField)
        : key_(key), maximumField_(maximumField) {}
    PerformanceUpgrade(const PerformanceUpgrade&) = default;

    // The driving quantity on the car's controller.
    virtual float Read(const platform::CarController& car) const = 0;
    virtual void Write(platform::CarController& car, float value) const = 0;

  private:
    void Apply(platform::CarController& car);
    float AppliedValue(float stock);

    platform::Ref<platform::CarController> _carController;
    int level_ = 0;
    std::optional<float> stock_;  // the car's own value, captured at the first Initialize
    std::string_view key_;
    float UpgradeMaxima::*maximumField_;
};

}  // namespace game
