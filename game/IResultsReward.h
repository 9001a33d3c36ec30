#pragma once

namespace game {

// The results panel's paid 3x offer (race), granted by the rewards' dispatch when its video pays.
class IResultsReward {
  public:
    // Pays twice the run's earnings on top; a panel pays once.
    virtual void GrantReward() = 0;

  protected:
    ~IResultsReward() = default;
};

}  // namespace game
