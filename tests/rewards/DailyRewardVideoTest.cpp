/*
 * Drives the daily reward carousel on the main menu and reads the outcome back from the currency,
 * the panels and the stored day index. Each test loads a video, clicks the double button, then
 * plays the ad network's part by hand through displayed, rewarded and closed reports. Leaving out
 * the rewarded report is what separates the unpaid video from the paid one.
 */
#include "game/TZ_API.h"
#include "platform/engine/World.h"
#include "rewards/DailyRewardCarousel.h"

#include "RewardedVideoTestSupport.h"

namespace game::rewards_testing {
namespace {

using DailyRewardVideoTest = RewardedVideoTest;

TEST_F(DailyRewardVideoTest, TheFullRewardButtonPaysTheDaysOwnRewardOnceTheVideoPays) {
    // Stored before the menu loads, so the carousel comes up on that day. The index counts from 0,
    // and the paid claim moves it from 1 to 2.
    platform::Preferences().SetInt(DailyRewardCarousel::kIndexKey, 1);  // day 2: 1000 coins
    MainMenu();
    DailyRewardCarousel* carousel = platform::FindObjectOfType<DailyRewardCarousel>();
    ASSERT_NE(carousel, nullptr);
    ASSERT_TRUE(carousel->claimDoubleButton->gameObject().activeInHierarchy());
    platform::RewardedAd& ad = LoadVideo();
    const int before = TZ_API::GetCurrency();
    carousel->claimDoubleButton->Click();
    EXPECT_EQ(Shows(), 1);
    EXPECT_EQ(TZ_API::GetCurrency(), before) << "nothing before the video pays";
    ad.ReportDisplayed(ad.Info());
    ad.ReportRewarded(ad.Info(), {"coins", 1});
    ad.ReportClosed(ad.Info());
    StepFrames(2);
    EXPECT_EQ(TZ_API::GetCurrency(), before + 1000);
    EXPECT_EQ(carousel->rewardDetailsText->text(), "1000 COINS");
    EXPECT_TRUE(carousel->rewardDetailsUI->activeInHierarchy());
    EXPECT_FALSE(carousel->rewardUI->activeInHierarchy());
    EXPECT_EQ(platform::Preferences().GetInt(DailyRewardCarousel::kIndexKey), 2);
}

TEST_F(DailyRewardVideoTest, AVideoThatDoesNotPayClaimsNothingAndThePlainClaimStaysOpen) {
    MainMenu();
    DailyRewardCarousel* carousel = platform::FindObjectOfType<DailyRewardCarousel>();
    ASSERT_NE(carousel, nullptr);
    platform::RewardedAd& ad = LoadVideo();
    const int before = TZ_API::GetCurrency();
    carousel->claimDoubleButton->Click();
    ad.ReportDisplayed(ad.Info());
    ad.ReportClosed(ad.Info());
    StepFrames(2);
    EXPECT_EQ(TZ_API::GetCurrency(), before);
    // The day is still open after the unpaid video, so the plain claim below adds exactly its own
    // amount to the unchanged balance.
    EXPECT_TRUE(carousel->Claimable());
    carousel->claimButton->Click();
    EXPECT_EQ(TZ_API::GetCurrency(), before + DailyRewardCarousel::kPlainClaimCoins);
}

}  // namespace
}  // namespace game::rewards_testing
