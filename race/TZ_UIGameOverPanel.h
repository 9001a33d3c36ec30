#pragma once

#include "game/IResultsReward.h"
#include "game/StoredValues.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Text.h"
#include "race/TZ_GamePlayHandler.h"

namespace game {

// The results panel: 1 s of real time after the player's death it shows the run's totals and money,
// starts the 3x countdown and offers to triple the earnings with the "Game_Over" rewarded video. The
// grant pays twice the earnings on top, once per panel, and switches to the tripled totals.
class TZ_UIGameOverPanel : public platform::Behaviour, public IResultsReward {
  public:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // The 3x offer's button.
    void ShowRewardedAd();
    // The rewarded video's payout. Only the first call that has something to pay counts: one run is
    // tripled once.
    void GrantReward() override;
    bool ReadyToPay() const override { return money2x > 0; }

    static constexpr const char* kRewardedPlacement = "Game_Over";
    static constexpr float kResultsDelay = 1.0f;

    platform::Ref<platform::GameObject> content;
    platform::Ref<platform::Text> totalMoney3x1;
    platform::Ref<platform::Text> totalMoney3x2;
    platform::Ref<platform::Text> totalScore;
    platform::Ref<platform::Text> subTotalMoney;
    platform::Ref<platform::Text> totalMoney;
    platform::Ref<platform::Text> totalDistance;
    platform::Ref<platform::Text> totalNearMiss;
    platform::Ref<platform::Text> totalOverspeed;
    platform::Ref<platform::Text> totalOppositeDirection;
    platform::Ref<platform::Text> totalDistanceMoney;
    platform::Ref<platform::Text> totalNearMissMoney;
    platform::Ref<platform::Text> totalOverspeedMoney;
    platform::Ref<platform::Text> totalOppositeDirectionMoney;
    platform::Ref<platform::Text> winOrLoseText;
    platform::Ref<platform::Text> totalEarningsText;
    platform::Ref<platform::GameObject> restartButton;
    // The results panel's 3x countdown (rewards), started through its IResultsTimer seam.
    platform::Ref<platform::Behaviour> TimerTo3X;
    platform::Ref<platform::GameObject> Reward3X;
    platform::Ref<platform::GameObject> Reward3X_2;
    platform::Ref<platform::GameObject> SkipBtn;
    platform::Ref<platform::GameObject> NEW3XOFFER;
    platform::Ref<platform::GameObject> NEWRESULTS;
    int money3x = 0;
    int money2x = 0;

  private:
    // The run's totals at the death; the results show them a second later.
    struct RunTotals {
        float score = 0.0f;
        float distance = 0.0f;
        int nearMisses = 0;
        float highSpeedTotal = 0.0f;
        float oppositeDirectionTotal = 0.0f;
    };

    void OnPlayerDied(const TZ_PlayerHandler& player, const TZ_GamePlayHandler::Money& money);
    platform::Routine ShowResults(RunTotals totals, TZ_GamePlayHandler::Money money);

    platform::SubscriptionId diedSubscription_ = 0;
    bool rewardGranted_ = false;
    StoredValues::KeptFlag testDriveActive_{"TestDriveActive", false};  // asked every frame
};

}  // namespace game
