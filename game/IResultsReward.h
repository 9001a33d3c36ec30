#pragma once

namespace game {

// The results panel's paid 3x offer (race), granted by the rewards' dispatch when its video pays.
class IResultsReward {
  public:
    // Pays twice the run's earnings on top; a panel pays once.
    virtual void GrantReward() = 0;
    // Whether the run's results are in, so that GrantReward has something to pay.
    virtual bool ReadyToPay() const = 0;

  protected:
    ~IResultsReward() = default;
};

}  // namespace game
