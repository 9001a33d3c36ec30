#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/calendar/DateTime.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "rewards/ButtonListeners.h"
#include "rewards/RewardData.h"

#include <string>
#include <vector>

namespace game {

class RewardRevealAnimator;

// The main menu's daily reward popup: a ladder of rewards, one claim per local calendar day. The
// plain claim pays 500 coins; the claim after a rewarded video pays the day's own reward and shows it
// on a spinning card. Each claim moves the ladder one day on, up to its last entry. The popup opens at
// most once per application session, and not at all on a day whose reward was already claimed.
class DailyRewardCarousel : public platform::Behaviour {
  public:
    DailyRewardCarousel();

    void Start() override;
    void OnDestroy() override;

    // Claims today's reward: the day's own when `fullReward`, else the plain coins. Nothing happens
    // unless the reward is claimable.
    void ClaimReward(bool fullReward);
    bool Claimable() const;
    // Today's full claim of `ladder` on the stored progress, for a video that pays after the popup's
    // scene has gone: pays the day's own reward and moves the stored ladder on. False when there was
    // nothing to claim.
    static bool ClaimStored(const std::vector<RewardData>& ladder);

    void UpdateUI();
    // Every second: "REWARD READY!" or the time left until the next claim.
    void UpdateTimer();
    void LoadProgress();
    platform::Routine SkipCountdown(float delay);

    int CurrentIndex() const { return currentIndex; }
    platform::DateTime LastClaimed() const { return lastClaimed; }

    // Text of the centre card and of the details panel for an entry.
    static std::string CardText(const RewardData& entry);
    static std::string DetailsText(const RewardData& entry);

    static constexpr const char* kIndexKey = "DailyCarouselIndex";
    static constexpr const char* kTimeKey = "DailyCarouselTime";
    static constexpr const char* kOpenedKey = "RewardOpenedToday";
    static constexpr const char* kNitroKey = "NitroCharges";
    static constexpr int kPlainClaimCoins = 500;
    // Skip waits this long when there is nothing to claim.
    static constexpr float kLockedSkipDelay = 2.0f;

    std::vector<RewardData> rewards;
    platform::Ref<platform::Image> centerIcon;
    platform::Ref<platform::Text> centerText;
    platform::Ref<platform::Text> centerRarityText;
    platform::Ref<platform::Image> centerRarityBanner;
    platform::Ref<platform::Image> prevIcon;
    platform::Ref<platform::Text> prevRarityText;
    platform::Ref<platform::Image> prevRarityBanner;
    platform::Ref<platform::Image> nextIcon;
    platform::Ref<platform::Text> nextRarityText;
    platform::Ref<platform::Image> nextRarityBanner;
    platform::Ref<platform::Button> claimButton;
    platform::Ref<platform::Button> claimDoubleButton;
    platform::Ref<platform::GameObject> rewardUI;
    platform::Ref<platform::GameObject> rewardDetailsUI;
    platform::Ref<platform::Image> rewardDetailsIcon;
    platform::Ref<platform::Text> rewardDetailsText;
    platform::Ref<platform::Text> rewardDetailsRarityText;
    platform::Ref<platform::Image> rewardDetailsRarityBanner;
    platform::Ref<platform::Button> rewardDetailsContinueButton;
    platform::Ref<RewardRevealAnimator> rewardRevealAnimator;
    platform::Ref<platform::Text> timerText;
    platform::Ref<platform::Text> prevDayText;
    platform::Ref<platform::Text> centerDayText;
    platform::Ref<platform::Text> nextDayText;
    platform::Ref<platform::AudioSource> claimSound;
    platform::Ref<platform::Button> skipButton;
    platform::Ref<platform::Text> skipText;
    float skipDelay = 5.0f;

  private:
    struct Progress {
        int index = 0;
        platform::DateTime lastClaimed = platform::DateTime::MinValue();
    };
    // The stored day (kept inside a ladder of `days`) and moment of the last claim, with a warning for
    // values that do not fit.
    static Progress ReadProgress(std::size_t days);
    static void Pay(const RewardData& entry, bool fullReward);
    // Whether the day's video would pay the player anything.
    static bool VideoGives(const RewardData& entry);
    // Stores a claim made now, with the day to claim next; returns its moment.
    static platform::DateTime StoreClaim(int nextIndex);

    // True when the popup was already shown in this application session (the flag outlives scenes).
    static bool& OpenedOnceThisSession();
    bool ClaimedToday() const;
    void HidePopup();
    void ShowCard(int index, const platform::Ref<platform::Image>& icon,
                  const platform::Ref<platform::Text>& rarityText,
                  const platform::Ref<platform::Image>& rarityBanner) const;
    void EndSkipCountdown();

    int currentIndex = 0;
    platform::DateTime lastClaimed = platform::DateTime::MinValue();
    platform::RoutineHandle skipRoutine{};
    ButtonListeners listeners_;
};

}  // namespace game
