#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Text.h"

#include <array>

namespace game {

// The simpler reward screen: each time it starts it draws a coin amount from five weighted bands and
// shows it; its claim button pays that amount and closes the screen. Nothing is stored.
class DailyRewardsManager : public platform::Behaviour {
  public:
    void Start() override;

    void GenerateReward();
    void DisplayReward();
    void ClaimReward();

    int Reward() const { return reward_; }
    void SetReward(int amount) { reward_ = amount; }

    // Bands by a roll of 0..100: up to 50, 75, 95 and 99, then the rest; each band's amounts, both
    // ends included.
    struct Band {
        float upToRoll;
        int least;
        int most;
    };
    static constexpr std::array<Band, 5> kBands = {{{50.0f, 50, 1500},
                                                    {75.0f, 1501, 7500},
                                                    {95.0f, 7501, 15000},
                                                    {99.0f, 15001, 50000},
                                                    {100.0f, 50001, 1000000}}};
    // The band a roll of 0..100 falls in.
    static const Band& BandFor(float roll);

    platform::Ref<platform::Text> rewardSummText;
    platform::Ref<platform::GameObject> RewardScreen;

  private:
    int reward_ = 0;
};

}  // namespace game
