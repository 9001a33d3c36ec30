/*
 * Checks the results panel shown after a run, along with its offer to triple the earnings. The
 * death event is raised by hand with the amounts paid, while distance, near misses and times are
 * read from a bare player. One second of real time later the panel fills its labels and works out
 * the doubled and tripled sums. A grant then adds twice the earnings to the balance, and it counts
 * once. Since the session is absent and does not pay the run itself, balance changes here come
 * from the panel alone.
 */
#include "game/IRewardedVideo.h"
#include "game/TZ_API.h"
#include "platform/calendar/DeviceCalendar.h"
#include "platform/engine/FrameClock.h"
#include "race/TZ_PlayerHandler.h"
#include "race/TZ_UIGameOverPanel.h"

#include "tests/support/RaceTestSupport.h"

#include <limits>
#include <string>
#include <vector>

namespace game {

namespace race_testing {
namespace {

class TZ_UIGameOverPanelTest : public GameEngineTest {
  protected:
    // The starting states matter: the content, the restart button and the final results are hidden
    // and the offer is visible, so a test can tell that the panel changed them.
    TZ_UIGameOverPanelTest() : GameEngineTest() {
        platform::GameObject& root = platform::GameObject::Create("Results");
        panel = &root.AddComponent<TZ_UIGameOverPanel>();
        panel->content = Child(root, "Content", false);
        panel->restartButton = Child(root, "Restart", false);
        panel->NEW3XOFFER = Child(root, "Offer", true);
        panel->NEWRESULTS = Child(root, "Final", false);
        panel->Reward3X = Child(root, "Reward3X", true);
        panel->Reward3X_2 = Child(root, "Reward3X_2", true);
        panel->SkipBtn = Child(root, "Skip", true);
        // The loop goes over pointers to the panel's own fields, so each assignment fills the
        // field itself and not a copy.
        for (auto* label :
             {&panel->totalMoney3x1, &panel->totalMoney3x2, &panel->totalScore, &panel->subTotalMoney,
              &panel->totalMoney, &panel->totalDistance, &panel->totalNearMiss, &panel->totalOverspeed,
              &panel->totalOppositeDirection, &panel->totalDistanceMoney, &panel->totalNearMissMoney,
              &panel->totalOverspeedMoney, &panel->totalOppositeDirectionMoney, &panel->totalEarningsText}) {
            *label = Child(root, "Label", true).AddComponent<platform::Text>();
        }
        player = &platform::GameObject::Create("Player").AddComponent<TZ_PlayerHandler>();
    }

    static platform::GameObject& Child(platform::GameObject& parent, const char* name, bool active) {
        platform::GameObject& child = platform::GameObject::Create(name);
        child.transform().SetParent(&parent.transform(), false);
        child.SetActive(active);
        return child;
    }

    // The crash as the session raises it, with the game frozen as after the crash.
    void Die(const TZ_GamePlayHandler::Money& paid) {
        platform::Time::SetTimeScale(0.0f);
        TZ_GamePlayHandler::OnPlayerDied().Raise(*player, paid);
    }

    void DieAndShowResults(const TZ_GamePlayHandler::Money& paid) {
        Die(paid);
        // 64 frames are the one second the results take to appear.
        StepFrames(64);
    }

    static std::string Text(const platform::Ref<platform::Text>& label) { return label->text(); }

    TZ_UIGameOverPanel* panel = nullptr;
    TZ_PlayerHandler* player = nullptr;
    // The parts add up to 6177, so the tripled sum is 18531 and the doubled one 12354.
    const TZ_GamePlayHandler::Money money{4500, 360, 710, 607};
};

TEST_F(TZ_UIGameOverPanelTest, ResultsAppearOneSecondOfRealTimeAfterTheDeathWhileFrozen) {
    Die(money);
    // One frame short of a second: nothing may be visible or written yet. The single step after it
    // completes the wait.
    StepFrames(63);
    EXPECT_FALSE(panel->content->activeSelf());
    EXPECT_EQ(Text(panel->totalMoney), "");
    engine.Step(kFrame);
    EXPECT_TRUE(panel->content->activeSelf());
    EXPECT_TRUE(panel->restartButton->activeSelf());
    // Showing the results must not set the frozen game going again.
    EXPECT_EQ(platform::Time::TimeScale(), 0.0f);
}

TEST_F(TZ_UIGameOverPanelTest, LabelsFollowTheirFormatsInTheDeviceCulture) {
    // The values are picked to show the rounding: 3.25 becomes 3.3 and 10.04 becomes 10.0, while
    // the score simply loses its fraction.
    player->score = 1234.9f;  // rounded down, not to the nearest
    player->distance = 12.5f;
    // The money labels show the amounts from the event and are not worked out again from the
    // player: seven near misses are listed beside the 360 that was paid.
    player->nearMisses = 7;
    player->highSpeedTotal = 3.25f;
    player->opposideDirectionTotal = 10.04f;
    struct Case {
        const char* culture;
        const char* distance;
        const char* overspeed;
        const char* opposite;
    };
    // The run dies twice on the same panel, so the second pass also shows that labels are
    // rewritten. German uses a decimal comma.
    for (const Case& c : {Case{"en-US", "12.50", "3.3", "10.0"}, Case{"de-DE", "12,50", "3,3", "10,0"}}) {
        SCOPED_TRACE(c.culture);
        platform::DeviceCalendar::SetCurrentCulture(*platform::Culture::Find(c.culture));
        DieAndShowResults(money);
        EXPECT_EQ(Text(panel->totalScore), "1234");
        EXPECT_EQ(Text(panel->totalDistance), c.distance);
        EXPECT_EQ(Text(panel->totalNearMiss), "7");
        EXPECT_EQ(Text(panel->totalOverspeed), c.overspeed);
        EXPECT_EQ(Text(panel->totalOppositeDirection), c.opposite);
        EXPECT_EQ(Text(panel->totalDistanceMoney), "4500");
        EXPECT_EQ(Text(panel->totalNearMissMoney), "360");
        EXPECT_EQ(Text(panel->totalOverspeedMoney), "710");
        EXPECT_EQ(Text(panel->totalOppositeDirectionMoney), "607");
        EXPECT_EQ(Text(panel->totalMoney), "6177");
        EXPECT_EQ(Text(panel->totalEarningsText), "6177");
        EXPECT_EQ(Text(panel->totalMoney3x1), "18531");
        EXPECT_EQ(Text(panel->totalMoney3x2), "18531");
        EXPECT_EQ(panel->money3x, 18531);
        EXPECT_EQ(panel->money2x, 12354);
    }
}

TEST_F(TZ_UIGameOverPanelTest, TheGrantPaysTwiceTheEarningsOncePerPanel) {
    const int before = TZ_API::GetCurrency();
    DieAndShowResults(money);
    panel->GrantReward();
    // The run itself is paid when it ends, so tripling it means adding two more shares: 2 * 6177 =
    // 12354. The labels show the whole, 3 * 6177 = 18531.
    EXPECT_EQ(TZ_API::GetCurrency(), before + 12354);
    EXPECT_EQ(Text(panel->subTotalMoney), "18531");
    EXPECT_EQ(Text(panel->totalMoney), "18531");
    EXPECT_TRUE(log.Contains(platform::LogLevel::Info, "18531"));
    for (const auto* hidden : {&panel->Reward3X, &panel->Reward3X_2, &panel->SkipBtn, &panel->NEW3XOFFER}) {
        EXPECT_FALSE((*hidden)->activeSelf());
    }
    EXPECT_TRUE(panel->NEWRESULTS->activeSelf());

    // A second grant (a repeated reward callback) pays nothing more.
    panel->GrantReward();
    EXPECT_EQ(TZ_API::GetCurrency(), before + 12354);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "already paid"));
}

TEST_F(TZ_UIGameOverPanelTest, AGrantBeforeTheResultsPaysNothingAndKeepsTheRunsGrant) {
    const int before = TZ_API::GetCurrency();
    Die(money);
    StepFrames(63);  // the results come 1 s after the death
    // Before the results are in, the panel has no sum to multiply. A refused grant must not use up
    // the one the run is entitled to, which the second call below confirms.
    panel->GrantReward();
    EXPECT_EQ(TZ_API::GetCurrency(), before);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "nothing to triple (yet)"));
    EXPECT_TRUE(panel->NEW3XOFFER->activeSelf()) << "the offer stays";
    engine.Step(kFrame);
    panel->GrantReward();
    EXPECT_EQ(TZ_API::GetCurrency(), before + 12354) << "the grant once the results are in still pays";
    EXPECT_TRUE(panel->NEWRESULTS->activeSelf());
}

TEST_F(TZ_UIGameOverPanelTest, HugeEarningsSaturateInsteadOfOverflowing) {
    // The sum of 4000000000 is already above the largest int, 2147483647. The label still shows it
    // in full, while the doubled and tripled amounts stop at that limit instead of turning
    // negative.
    DieAndShowResults({2'000'000'000, 2'000'000'000, 0, 0});
    EXPECT_EQ(Text(panel->totalMoney), "4000000000");
    EXPECT_EQ(panel->money3x, std::numeric_limits<int>::max());
    EXPECT_EQ(panel->money2x, std::numeric_limits<int>::max());
}

TEST_F(TZ_UIGameOverPanelTest, ATestDriveHidesTheRestartButtonEveryFrame) {
    // Set before the death, so the flag is already there when the panel updates.
    engine.Preferences().SetInt("TestDriveActive", 1);
    Die(money);
    StepFrames(64);
    EXPECT_TRUE(panel->restartButton->activeSelf()) << "the results show it after the frame's update";
    engine.Step(kFrame);
    EXPECT_FALSE(panel->restartButton->activeSelf());
    // Shown again by hand to prove that the button is hidden on each update and not just once.
    panel->restartButton->SetActive(true);
    engine.Step(kFrame);
    EXPECT_FALSE(panel->restartButton->activeSelf());
}

TEST_F(TZ_UIGameOverPanelTest, TheOfferWithoutAnAdServiceWarnsAndPaysNothing) {
    const int before = TZ_API::GetCurrency();
    DieAndShowResults(money);
    // No object in this scene offers rewarded videos, so the call must end in a warning and leave
    // the offer in place for another try.
    panel->ShowRewardedAd();
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning,
                             "Advora rewarded ad is not ready for placement 'Game_Over'."));
    EXPECT_EQ(TZ_API::GetCurrency(), before);
    EXPECT_TRUE(panel->NEW3XOFFER->activeSelf());
}

// Stands in for the ad service: accepts or refuses shows and counts loads.
class FakeRewardedVideo : public platform::Behaviour, public IRewardedVideo {
  public:
    bool ShowRewarded(const std::string& placementName) override {
        // The request is recorded before the answer, so refused shows are listed as well.
        shown.push_back(placementName);
        return ready;
    }
    void LoadRewarded() override { ++loads; }
    bool ready = false;
    std::vector<std::string> shown;
    int loads = 0;
};

TEST_F(TZ_UIGameOverPanelTest, TheOfferAsksTheAdServiceAndLoadsAnotherVideoWhenRefused) {
    FakeRewardedVideo& ads = platform::GameObject::Create("Ads").AddComponent<FakeRewardedVideo>();
    DieAndShowResults(money);
    for (const bool ready : {false, true}) {
        // The log is cleared for each pass, or the warning from the refused show would still be
        // found after the accepted one.
        log.Clear();
        ads.ready = ready;
        // Loads are compared with the count before the call, so loads from elsewhere do not
        // matter. A refusal asks for one new video and an accepted show for none.
        const int loadsBefore = ads.loads;
        panel->ShowRewardedAd();
        EXPECT_EQ(ads.shown.back(), "Game_Over");
        EXPECT_EQ(ads.loads - loadsBefore, ready ? 0 : 1) << ready;
        EXPECT_EQ(log.Contains(platform::LogLevel::Warning, "not ready for placement 'Game_Over'"), !ready);
    }
}

TEST_F(TZ_UIGameOverPanelTest, ADisabledPanelHearsNoDeath) {
    // Disabling has to end the subscription to the death event. The full second is still stepped,
    // so that results which are merely late would show up.
    panel->SetEnabled(false);
    Die(money);
    StepFrames(64);
    EXPECT_FALSE(panel->content->activeSelf());
}

}  // namespace
}  // namespace race_testing

}  // namespace game
