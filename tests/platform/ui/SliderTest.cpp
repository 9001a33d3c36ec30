/*
 * Drives a slider through its setters and through simulated pointer input, and checks the value it
 * ends on and the changes it announces. Values pass through the range and the whole-number
 * rounding before they are compared with the old one, so listeners hear the constrained value and
 * only when it differs. Pointer positions are turned into a fraction of the slider's rectangle as
 * it shows, which is why those tests place it on a canvas first.
 */
#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace platform {
namespace {

class SliderTest : public ::testing::Test {
  protected:
    // Members are initialised in the order they are declared, so the Engine has to stand above the
    // slider, which is created through GameObject.
    Engine engine_{{}};
    Slider& slider_ = GameObject::Create("DrawDistance").AddComponent<Slider>();
    std::vector<float> heard_;

    void Listen() {
        // Records what is announced from this call on, in order; earlier changes are not in
        // heard_.
        slider_.onValueChanged().Subscribe([this](float value) { heard_.push_back(value); });
    }

    // On a canvas, a track from (100, 0) to (500, 20) for the values 0 to 4.
    void PlaceTrack() {
        GameObject& canvas = GameObject::Create("Canvas");
        canvas.AddComponent<Canvas>();
        canvas.AddComponent<RectTransform>();
        slider_.transform().SetParent(&canvas.transform());
        auto& rect = slider_.gameObject().AddComponent<RectTransform>();
        rect.SetAnchors({0, 0}, {0, 0});
        rect.SetPivot({0, 0});
        rect.SetAnchoredPosition({100, 0});
        rect.SetSizeDelta({400, 20});
        slider_.gameObject().AddComponent<Image>();
        // With 400 pixels for 4 values, a press at x stands for (x - 100) / 100.
        slider_.SetMaxValue(4.0f);
    }
};

TEST_F(SliderTest, ValueIsConstrainedToTheRange) {
    struct Case {
        float min, max;
        bool whole;
        float input, expected;
    };
    // Halves round up, so 799.5 gives 800. When the minimum is above the maximum, as in 5..2, the
    // minimum wins, and a NaN also falls back to the minimum instead of being stored.
    const Case cases[] = {
        {0, 1, false, 0.25f, 0.25f},
        {0, 1, false, -3, 0},
        {0, 1, false, 7, 1},
        {100, 3000, true, 799.4f, 799},
        {100, 3000, true, 799.5f, 800},
        {100, 3000, true, 50, 100},
        {5, 2, false, 4, 5},
        {0, 1, false, std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        // The slider is shared by the cases, so the range can be upside down between these two
        // calls, for example 100..1. The value is set only once the range and the rounding are in
        // place.
        slider_.SetMinValue(c.min);
        slider_.SetMaxValue(c.max);
        slider_.SetWholeNumbers(c.whole);
        slider_.SetValue(c.input);
        EXPECT_EQ(slider_.value(), c.expected)
            << c.min << ".." << c.max << " whole " << c.whole << " set " << c.input;
        slider_.SetValueWithoutNotify(c.input);
        EXPECT_EQ(slider_.value(), c.expected) << "without notify, set " << c.input;
    }
}

TEST_F(SliderTest, AnnouncesOnlyChanges) {
    Listen();
    slider_.SetValue(0.5f);
    slider_.SetValue(0.5f);
    slider_.SetValue(2.0f);  // clamps to 1
    slider_.SetValue(1.5f);  // clamps to 1 again: no change
    slider_.SetValueWithoutNotify(0.2f);
    // The silent 0.2 is now above the maximum, so the value drops to 0.1. Changing the range
    // announces such a move just as SetValue() does.
    slider_.SetMaxValue(0.1f);  // moves the value into the new range
    EXPECT_EQ(heard_, (std::vector<float>{0.5f, 1.0f, 0.1f}));
}

TEST_F(SliderTest, ListenerThatSnapsTheValueIsHeardAfterwardsByAll) {
    slider_.SetMaxValue(10.0f);
    // This listener sets the value from inside the announcement and subscribes before the
    // recorder. The recorder must still hear 3.7 before 3; if the nested change were delivered at
    // once, it would hear 3.7 last while the slider held 3. The second round ends the recursion,
    // because floor(3) changes nothing.
    slider_.onValueChanged().Subscribe([this](float value) { slider_.SetValue(std::floor(value)); });
    Listen();
    slider_.SetValue(3.7f);
    EXPECT_EQ(heard_, (std::vector<float>{3.7f, 3.0f}));
    EXPECT_EQ(slider_.value(), 3.0f);
}

TEST_F(SliderTest, NormalizedValueMapsOntoTheRange) {
    slider_.SetMinValue(100.0f);
    slider_.SetMaxValue(300.0f);
    // 100 + 0.25 * (300 - 100) = 150.
    slider_.SetNormalizedValue(0.25f);
    EXPECT_FLOAT_EQ(slider_.value(), 150.0f);
    EXPECT_FLOAT_EQ(slider_.normalizedValue(), 0.25f);
    // The range is now empty, where dividing by its length would be 0 / 0; the normalized value is
    // 0 instead.
    slider_.SetMaxValue(100.0f);
    EXPECT_EQ(slider_.normalizedValue(), 0.0f);
}

TEST_F(SliderTest, PressAndDragSetTheValueAcrossItsRectangle) {
    PlaceTrack();
    slider_.SetWholeNumbers(true);
    Listen();

    // Press at 0.5 (rounds to 1), then moves to 1.75, 3 and twice past the end.
    EventSystem::Current().Drag({150, 10}, {650, 10}, 4);
    EXPECT_EQ(heard_, (std::vector<float>{1.0f, 2.0f, 3.0f, 4.0f}));
    slider_.SetInteractable(false);
    // A press at the track's left end would set 0 if the slider still took input.
    EventSystem::Current().Click({100, 10});
    EXPECT_EQ(slider_.value(), 4.0f);
}

TEST_F(SliderTest, ATurnedSliderTakesTheValueAlongItsOwnLength) {
    PlaceTrack();
    // Turned a quarter about its bottom-left corner: the track runs up from (100, 0) to (100, 400).
    slider_.transform().SetLocalEulerAngles({0, 0, 90});

    // 300 of the track's 400 pixels up is 0.75 of the range, or 3. Read along the screen's x axis,
    // the same point would lie left of the track and give 0.
    EventSystem::Current().Click({90, 300});
    EXPECT_FLOAT_EQ(slider_.value(), 3.0f);
}

}  // namespace
}  // namespace platform
