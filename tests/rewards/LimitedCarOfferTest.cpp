/*
 * Runs the timed car offer from activation to closing and checks its label, window and counting
 * flag at exact frames. Activating the host starts the countdown and opens the window; each frame
 * then takes game time off and updates the label, and reaching zero closes the window. Fields must
 * be assigned while the host is inactive.
 */
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FrameClock.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"
#include "rewards/LimitedCarOffer.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// A power of two, so the frame length has an exact binary form and 3776 additions reach 59 seconds
// without drift.
constexpr double kFrame = 1.0 / 64.0;  // 59 s are exactly 3776 frames
constexpr int kOfferFrames = 3776;

class LimitedCarOfferTest : public ::testing::Test {
  protected:
    LimitedCarOfferTest() {
        host.SetActive(false);  // the scene sets the fields before the offer wakes
        offer.CarOfferWindow = window;
        offer.countdownText = window.AddComponent<platform::Text>();
        window.SetActive(false);
    }

    void StepFrames(int count) {
        for (int frame = 0; frame < count; ++frame) engine.Step(kFrame);
    }
    const std::string& Shown() const { return offer.countdownText->text(); }

    // Members are built in this order: the log capture first, then the engine, then the objects
    // created in its world.
    platform::LogCapture log;
    platform::Engine engine{platform::Engine::Options{}};
    platform::GameObject& window = platform::GameObject::Create("CarOfferWindow");
    platform::GameObject& host = platform::GameObject::Create("LimitedCarOffer");
    LimitedCarOffer& offer = host.AddComponent<LimitedCarOffer>();
};

TEST_F(LimitedCarOfferTest, TheWindowCountsDownFiftyNineWholeSecondsAndCloses) {
    host.SetActive(true);
    EXPECT_TRUE(window.activeSelf());
    EXPECT_TRUE(offer.counting);
    StepFrames(1);
    EXPECT_EQ(Shown(), "59");
    // With the frame above this makes 3712, which is 58 * 64, leaving exactly one second.
    StepFrames(64 * 58 - 1);  // 58 s in
    EXPECT_EQ(Shown(), "1");
    // Frame 3775 leaves 1/64 s and the label still reads 1, so fractions are rounded up and 0
    // appears only at the end.
    StepFrames(63);  // the last frame before the end
    EXPECT_EQ(Shown(), "1");
    EXPECT_TRUE(window.activeSelf());
    StepFrames(1);
    EXPECT_EQ(Shown(), "0");
    EXPECT_FALSE(window.activeSelf());
    EXPECT_FALSE(offer.counting);
    StepFrames(64);
    EXPECT_EQ(offer.timer, 0.0f) << "the time stays spent";
}

TEST_F(LimitedCarOfferTest, FrozenGameTimeHoldsTheCountdown) {
    host.SetActive(true);
    platform::Time::SetTimeScale(0.0f);
    // Twice the frames of a whole offer, so a countdown on real time would be long over.
    StepFrames(kOfferFrames * 2);
    EXPECT_EQ(Shown(), "59");
    EXPECT_TRUE(window.activeSelf());
    platform::Time::SetTimeScale(1.0f);
    StepFrames(kOfferFrames);
    EXPECT_FALSE(window.activeSelf());
}

TEST_F(LimitedCarOfferTest, EnabledAgainAfterTheEndTheWindowShowsForOneFrame) {
    host.SetActive(true);
    StepFrames(kOfferFrames);
    ASSERT_FALSE(window.activeSelf());
    offer.SetEnabled(false);
    offer.SetEnabled(true);
    EXPECT_TRUE(window.activeSelf());
    // Enabling opens the window again but does not refill the spent time, so the next frame finds
    // zero and closes it.
    StepFrames(1);
    EXPECT_FALSE(window.activeSelf());
    EXPECT_EQ(Shown(), "0") << "no negative second";
}

TEST_F(LimitedCarOfferTest, WithoutAWindowNothingCountsAndWithoutALabelTheWindowStillCloses) {
    offer.CarOfferWindow = nullptr;
    host.SetActive(true);
    EXPECT_FALSE(offer.counting);
    StepFrames(10);
    // Without a window the time is left whole, not merely hidden.
    EXPECT_EQ(offer.timer, LimitedCarOffer::kOfferSeconds);

    // Switched off while the fields change, so the next activation starts with the new set.
    host.SetActive(false);
    offer.CarOfferWindow = window;
    offer.countdownText = nullptr;
    host.SetActive(true);
    StepFrames(kOfferFrames);
    EXPECT_FALSE(window.activeSelf());
}

}  // namespace
}  // namespace game
