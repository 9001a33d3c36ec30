/*
 * Checks the popup's closing: after two seconds of game time, or earlier by a direct call, with at
 * most one completion. At 0.125 s a frame, two seconds are exactly 16 frames.
 */
#include "ads/AdBreakPopup.h"

#include "AdsTestSupport.h"

namespace game::testing {
namespace {

class AdBreakPopupTest : public AdsTest {
  protected:
    AdBreakPopup& CreatePopup(bool withPanel) {
        platform::GameObject& root = platform::GameObject::Create("AdBreakPopup");
        AdBreakPopup& popup = root.AddComponent<AdBreakPopup>();
        if (withPanel) {
            platform::GameObject& panel = platform::GameObject::Create("Panel");
            panel.transform().SetParent(&root.transform());
            // Starts inactive, so that an active panel after Show proves that Show switched it on.
            panel.SetActive(false);
            popup.popupUI = panel;
        }
        return popup;
    }
};

TEST_F(AdBreakPopupTest, ShowsItsPanelAndClosesAfterTwoSecondsOfGameTimeOnce) {
    AdBreakPopup& popup = CreatePopup(true);
    int completions = 0;
    popup.Show([&] { ++completions; });
    EXPECT_TRUE(popup.popupUI->activeSelf());
    // 15 frames make 1.875 s, just short of the close; the next one reaches 2 s.
    Step(15);
    EXPECT_EQ(completions, 0);
    Step(1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(platform::GameObject::Find("AdBreakPopup"), nullptr);
}

TEST_F(AdBreakPopupTest, WithTheGameFrozenTheCloseWaits) {
    AdBreakPopup& popup = CreatePopup(false);
    int completions = 0;
    popup.Show([&] { ++completions; });
    platform::Time::SetTimeScale(0.0f);
    // At time scale zero these frames add no game time, so the full 16 are still due once the
    // scale is back at 1.
    Step(100);
    EXPECT_EQ(completions, 0);
    platform::Time::SetTimeScale(1.0f);
    Step(16);
    EXPECT_EQ(completions, 1);
}

TEST_F(AdBreakPopupTest, WithoutAPanelOrCallbackItStillClosesAndASecondCloseDoesNothing) {
    AdBreakPopup& popup = CreatePopup(false);
    popup.Show(nullptr);
    popup.ClosePopup();
    popup.ClosePopup();
    // 20 frames make 2.5 s, past the moment of the timed close, so a leftover timer would have run
    // by now.
    Step(20);
    EXPECT_EQ(platform::GameObject::Find("AdBreakPopup"), nullptr);
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u);
}

}  // namespace
}  // namespace game::testing
