/*
 * Checks two kinds of garage arrow, one pulsing in scale and one sliding along x, and the slider
 * that shows the chosen car. The arrow tests step the game clock to chosen points of a move, a
 * rest and the move back. The slider test calls handlers directly and needs no frames.
 */
#include "garage/ArrowMovement.h"
#include "garage/ArrowMovementRight.h"
#include "garage/CarSlider.h"

#include "ShowroomTestSupport.h"

#include <cmath>

namespace garage_testing {
namespace {

using namespace game;

class ArrowTest : public ShowroomTest {};

TEST_F(ArrowTest, APulsingArrowShrinksRestsGrowsAndStartsAgainWithoutAPause) {
    platform::GameObject& arrow = platform::GameObject::Create("Arrow");
    ArrowMovement& movement = arrow.AddComponent<ArrowMovement>();
    // The scale travels from (1, 1, 1) to (0.88, 0.88, 0.88), a distance of about 0.208, at 0.05 a
    // second.
    const float cycle = std::sqrt(3.0f * 0.12f * 0.12f) / 0.05f;  // about 4.157 s
    EXPECT_NEAR(cycle, 4.157f, 0.001f);
    const auto scale = [&] { return arrow.transform().localScale().x; };
    // The small tolerance keeps rounding in the summed clock from causing one extra frame.
    const auto stepTo = [&](double seconds) {
        while (engine.Clock().gameTime < seconds - 1e-9) engine.Step(kFrame);
    };
    stepTo(2.0);
    // One frame is taken off the two seconds, giving about 1 - 0.12 * 1.984 / 4.157 = 0.943.
    EXPECT_NEAR(scale(), 1.0f - 0.12f * (2.0f - static_cast<float>(kFrame)) / cycle, 0.01f) << "shrinking";
    stepTo(cycle + 0.5);
    EXPECT_NEAR(scale(), 0.88f, 0.002f) << "resting near the target";
    const float rested = scale();
    stepTo(cycle + 0.9);
    EXPECT_EQ(scale(), rested);
    stepTo(2 * cycle + 1.0 + 0.2);
    EXPECT_GT(scale(), 0.99f) << "grown back";
    // After a full second of shrinking the scale is near 0.971. A rest at full size, like the one
    // at the small end, would still hold it near 1.
    stepTo(2 * cycle + 1.0 + 1.0);
    EXPECT_LT(scale(), 0.99f) << "shrinking again at once";
    EXPECT_EQ(movement.targetScale.x, 0.88f);
}

TEST_F(ArrowTest, ASlidingArrowJumpsToTheRestXAndSlidesBetweenTheTwoPositions) {
    platform::GameObject& arrow = platform::GameObject::Create("Arrow");
    arrow.transform().SetPosition({13.0f, 4.0f, -2.0f});
    arrow.AddComponent<ArrowMovementRight>();
    engine.Step(kFrame);
    EXPECT_EQ(arrow.transform().position(), (platform::Vec3{2100.0f, 4.0f, -2.0f})) << "y and z stay";
    StepFrames(32);  // 0.5 s: the outward slide
    // 25 units in half a second is 50 a second, or 0.78 a frame, so the tolerance allows for about
    // one frame.
    EXPECT_NEAR(arrow.transform().position().x, 2075.0f, 0.8f);
    const float rest = arrow.transform().position().x;
    StepFrames(60);
    EXPECT_EQ(arrow.transform().position().x, rest) << "resting";
    // Four frames complete the 64-frame rest, and 34 more cover the 25 units back.
    StepFrames(4 + 34);  // the rest ends, then the slide back
    EXPECT_GT(arrow.transform().position().x, 2090.0f);
}

TEST_F(ArrowTest, ArrowsStandStillWhileTheGameClockStands) {
    platform::GameObject& arrow = platform::GameObject::Create("Arrow");
    arrow.AddComponent<ArrowMovement>();
    StepFrames(64);
    const float scale = arrow.transform().localScale().x;
    platform::Time::SetTimeScale(0.0f);
    StepFrames(64);
    EXPECT_EQ(arrow.transform().localScale().x, scale);
}

TEST_F(ArrowTest, TheSliderFollowsTheShowroomAfterItsHandlers) {
    TZ_MainMenuHandler& showroom = AddShowroom();
    platform::GameObject& host = platform::GameObject::Create("Slider");
    platform::Slider& slider = host.AddComponent<platform::Slider>();
    slider.SetMaxValue(5.0f);
    CarSlider& carSlider = host.AddComponent<CarSlider>();
    carSlider.carIndexSlider = slider;
    carSlider.mainMenuHandler = showroom;
    showroom.carIndex = 5;
    // The index wraps from 5 to 0 here. The slider's handler comes second because it copies the
    // index the showroom has by then.
    showroom.PositiveCarIndex();
    carSlider.OnNextCarClicked();
    EXPECT_EQ(slider.value(), 0.0f);
    showroom.NegativeCarIndex();
    carSlider.OnPreviousCarClicked();
    EXPECT_EQ(slider.value(), 5.0f);
}

}  // namespace
}  // namespace garage_testing
