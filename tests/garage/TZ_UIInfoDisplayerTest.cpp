/*
 * Checks a popup that opens one panel per kind of message, writes the description into it and
 * hides it again after three seconds. The tests call ShowInfo and step the engine frame by frame,
 * so the delay is measured in game time. A frame is 1/64 s, which puts the close at frame 192
 * after the call; the timing tests look at frame 191 and then one frame later.
 */
#include "garage/TZ_UIInfoDisplayer.h"
#include "platform/engine/FrameClock.h"

#include "ShowroomTestSupport.h"

namespace garage_testing {
namespace {

using game::InfoType;
using game::TZ_UIInfoDisplayer;

class TZ_UIInfoDisplayerTest : public ShowroomTest {
  protected:
    // The panels start inactive, so an active one was opened by the call under test unless the
    // test switched it on itself. All fields are wired before the first frame is stepped.
    TZ_UIInfoDisplayerTest() {
        platform::GameObject& root = platform::GameObject::Create("Popup");
        popup = &root.AddComponent<TZ_UIInfoDisplayer>();
        popup->Shop = Child(root, "Shop", false);
        popup->notEnoughMoney = Child(root, "NotEnoughMoney", false);
        popup->reward = Child(root, "Reward", false);
        popup->info = Child(root, "Info", false);
        popup->notEnoughMoneyDescText = popup->notEnoughMoney->AddComponent<platform::Text>();
        popup->rewardDescText = popup->reward->AddComponent<platform::Text>();
        popup->infoDescText = popup->info->AddComponent<platform::Text>();
        engine.Step(kFrame);
    }

    TZ_UIInfoDisplayer* popup = nullptr;
};

TEST_F(TZ_UIInfoDisplayerTest, TheInstanceIsThePopupOfTheOpenScene) {
    EXPECT_EQ(TZ_UIInfoDisplayer::Instance(), popup);
}

TEST_F(TZ_UIInfoDisplayerTest, NotEnoughMoneyOpensTheShopAndHidesOnlyTheMessageThreeSecondsLater) {
    popup->ShowInfo("Not Enough Coins", "You have to earn 1 more coins to buy this car",
                    InfoType::NotEnoughMoney);
    EXPECT_TRUE(popup->Shop->activeSelf());
    EXPECT_TRUE(popup->notEnoughMoney->activeSelf());
    EXPECT_EQ(popup->notEnoughMoneyDescText->text(), "You have to earn 1 more coins to buy this car");
    StepFrames(191);
    EXPECT_TRUE(popup->notEnoughMoney->activeSelf()) << "not before 3 s";
    engine.Step(kFrame);
    EXPECT_FALSE(popup->notEnoughMoney->activeSelf());
    EXPECT_TRUE(popup->Shop->activeSelf()) << "the shop stays open";
}

TEST_F(TZ_UIInfoDisplayerTest, EachKindShowsItsPanelWithTheDescriptionForThreeSeconds) {
    struct Case {
        InfoType type;
        platform::Ref<platform::GameObject> panel;
        platform::Ref<platform::Text> label;
    };
    // The Info case begins only after the Rewarded panel has closed, so no close from the first
    // case is pending while the second is measured.
    for (const Case& c : {Case{InfoType::Rewarded, popup->reward, popup->rewardDescText},
                          Case{InfoType::Info, popup->info, popup->infoDescText}}) {
        popup->ShowInfo("Coins arrived ", "+2500", c.type);
        EXPECT_TRUE(c.panel->activeSelf());
        EXPECT_EQ(c.label->text(), "+2500");
        EXPECT_FALSE(popup->Shop->activeSelf());
        StepFrames(191);
        EXPECT_TRUE(c.panel->activeSelf());
        engine.Step(kFrame);
        EXPECT_FALSE(c.panel->activeSelf());
    }
}

// Each call schedules its own close and a later call does not cancel it. Counted from the first
// call, the second comes at frame 128, the first close hides the panel at 192, and the second
// close falls at 128 + 192 = 320, which is 128 frames after the panel is reopened by hand.
TEST_F(TZ_UIInfoDisplayerTest, AnEarlierCloseAlsoHidesALaterMessageAtItsOwnMoment) {
    popup->ShowInfo("", "first", InfoType::Info);
    StepFrames(128);  // 2 s
    popup->ShowInfo("", "second", InfoType::Info);
    StepFrames(63);
    EXPECT_TRUE(popup->info->activeSelf());
    engine.Step(kFrame);
    EXPECT_FALSE(popup->info->activeSelf()) << "hidden 1 s after it appeared, by the first call's close";
    popup->info->SetActive(true);
    StepFrames(127);
    EXPECT_TRUE(popup->info->activeSelf());
    engine.Step(kFrame);
    EXPECT_FALSE(popup->info->activeSelf()) << "and again by its own close at its 3 s mark";
}

TEST_F(TZ_UIInfoDisplayerTest, CloseInfoHidesOnlyTheNotEnoughMoneyMessage) {
    popup->ShowInfo("", "a", InfoType::NotEnoughMoney);
    popup->ShowInfo("", "b", InfoType::Rewarded);
    // Opening one kind leaves the others open, so all three panels are up when CloseInfo runs.
    popup->ShowInfo("", "c", InfoType::Info);
    popup->CloseInfo();
    EXPECT_FALSE(popup->notEnoughMoney->activeSelf());
    EXPECT_TRUE(popup->reward->activeSelf());
    EXPECT_TRUE(popup->info->activeSelf());
}

TEST_F(TZ_UIInfoDisplayerTest, AnUnknownKindShowsNothingAndSchedulesNoClose) {
    // Opened by hand so that a stray close would show; the 256 frames below are 4 s, past the 3 s
    // mark.
    popup->info->SetActive(true);
    popup->ShowInfo("", "x", static_cast<InfoType>(7));
    StepFrames(256);
    EXPECT_TRUE(popup->info->activeSelf()) << "no close ran";
    EXPECT_FALSE(popup->notEnoughMoney->activeSelf());
}

TEST_F(TZ_UIInfoDisplayerTest, TheMessageStaysUpWhileTheGameClockStands) {
    popup->ShowInfo("", "x", InfoType::Info);
    platform::Time::SetTimeScale(0.0f);
    // 400 frames are more than twice the display time, but at time scale 0 none of it is used up.
    StepFrames(400);
    EXPECT_TRUE(popup->info->activeSelf());
    platform::Time::SetTimeScale(1.0f);
    StepFrames(192);
    EXPECT_FALSE(popup->info->activeSelf());
}

}  // namespace
}  // namespace garage_testing
