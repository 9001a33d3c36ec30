/*
 * Places controls at known pixel positions, draws them and compares the mean colour of small
 * patches, or counts of bright pixels, with what the control's state should give. Positions run
 * from the bottom-left with y upwards, in the placing calls and the pictures alike, so a sample
 * point can be worked out from a control's corner and size. Tests place their controls first, run
 * a frame and then shoot. A new position or size therefore means moving the sample points that
 * depend on it.
 */
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/SpriteLibrary.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

#include "tests/app/WindowTestSupport.h"

#include <SDL.h>

namespace window_test {
namespace {

using platform::Rect;
using platform::Vec2;

// Controls on a canvas of the window's own size (one canvas unit is one pixel), over the night sky
// of a scene without a camera.
class CanvasDrawingTest : public WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        canvas_ = &platform::GameObject::Create("Canvas");
        canvas_->AddComponent<platform::Canvas>();
        canvas_->AddComponent<platform::RectTransform>();
    }

    // An image of `size` with its lower-left corner at `corner` (pixels from the bottom-left).
    template <typename Control = platform::Image>
    Control& Place(const char* name, Vec2 corner, Vec2 size, platform::Color color) {
        // Both anchors and the pivot sit at the lower-left, so the anchored position is the corner
        // itself and the size delta the full size: corner 20, 20 with size 80, 80 covers 20 to 100
        // each way, with its middle at 60, 60.
        platform::GameObject& object = platform::GameObject::Create(name);
        object.transform().SetParent(&canvas_->transform(), false);
        auto& rect = object.AddComponent<platform::RectTransform>();
        rect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        rect.SetPivot({0.0f, 0.0f});
        rect.SetAnchoredPosition(corner);
        rect.SetSizeDelta(size);
        object.AddComponent<platform::Image>().SetColor(color);
        // The image is already there as the control's graphic, so asking for an image returns that
        // one instead of adding a second. Other controls are added last, when the rectangle and
        // image are in place.
        if constexpr (std::is_same_v<Control, platform::Image>) {
            return *object.GetComponent<platform::Image>();
        } else {
            return object.AddComponent<Control>();
        }
    }

    platform::GameObject* canvas_ = nullptr;
};

// The blue channel is 0.9 * 255 = 229.5 in a picture, the value that many checks below compare
// with.
const platform::Color kBlue{0.2f, 0.4f, 0.9f, 1.0f};

TEST_F(CanvasDrawingTest, ControlsShowTheirStateAndLabelsSitInTheirRectangles) {
    auto& toggle = Place<platform::Toggle>("Toggle", {20, 20}, {80, 80}, kBlue);
    auto& slider = Place<platform::Slider>("Slider", {140, 40}, {400, 40}, kBlue);
    // A quarter of the 400 pixels from x = 140 ends near x = 240, so the samples at 180 and 400
    // fall on either side of the fill's end.
    slider.SetValueWithoutNotify(0.25f);
    auto& locked = Place<platform::Button>("Locked", {20, 200}, {200, 80}, kBlue);
    locked.SetInteractable(false);
    Place<platform::Button>("Open", {260, 200}, {200, 80}, kBlue);
    auto& faded = Place("Faded", {500, 200}, {100, 80}, kBlue);
    faded.gameObject().AddComponent<platform::CanvasGroup>().SetAlpha(0.0f);
    // The image under the text has alpha 0, which leaves the glyphs as the only thing this object
    // shows.
    auto& label = Place("Label", {20, 300}, {300, 50}, platform::Color{0, 0, 0, 0.0f})
                      .gameObject()
                      .AddComponent<platform::Text>();
    label.SetText("Highway 88");
    label.SetFontSize(32);
    label.SetAlignment(platform::TextAlignment::MiddleLeft);
    Frames(1);

    const platform::Picture off = Shoot("canvas_controls");
    const Rgb track = Mean(off, Around({60, 60}, 5));
    EXPECT_NEAR(track.b, 0.9f * 255, 8.0f) << "the toggle's own colour";
    // No frame is run between this change and the next picture, so the check relies on the shot
    // drawing the current state.
    toggle.SetIsOn(true);
    const platform::Picture on = Shoot("canvas_controls_toggle_on");
    EXPECT_GT(Mean(on, Around({60, 60}, 5)).r, track.r + 60.0f) << "a mark while on";
    EXPECT_NEAR(Mean(on, Around({25, 25}, 2)).b, track.b, 8.0f) << "the edge keeps the track's colour";

    // The slider's quarter is filled from the left.
    EXPECT_GT(Mean(off, Around({180, 60}, 5)).r, Mean(off, Around({400, 60}, 5)).r + 60.0f);

    // The locked button is greyed and see-through next to the open one.
    const Rgb open = Mean(off, Around({360, 240}, 5));
    // Both buttons have the same colour and are sampled at their middles, so the difference comes
    // from the locked state alone.
    const Rgb greyed = Mean(off, Around({120, 240}, 5));
    EXPECT_LT(greyed.b, open.b - 60.0f);
    // The first patch is the middle of the faded image, the second is bare sky 50 pixels below its
    // lower edge.
    EXPECT_NEAR(Mean(off, Around({550, 240}, 5)).b, Mean(off, Around({550, 150}, 5)).b, 2.0f)
        << "alpha 0 draws nothing";

    // The label's glyphs are inside its rectangle, from its left edge.
    int inside = 0;
    int outside = 0;
    // The scan takes in a margin around the label to catch stray glyphs, and starts at y = 280,
    // where the row of buttons ends.
    for (int y = 280; y < 370; ++y) {
        for (int x = 0; x < 400; ++x) {
            const auto pixel = off.At(x, y);
            const bool ink = pixel.r > 200 && pixel.g > 200 && pixel.b > 200;
            const bool inRect = x >= 20 && x < 320 && y >= 300 && y < 350;
            (inRect ? inside : outside) += ink ? 1 : 0;
        }
    }
    EXPECT_GT(inside, 300) << "white glyphs";
    EXPECT_EQ(outside, 0);
    // Means do not depend on area, so the 40 pixel strip at the left can be compared with the 60
    // pixel strip at the right.
    EXPECT_GT(Mean(off, {{20, 300}, {60, 350}}).luminance(), Mean(off, {{260, 300}, {320, 350}}).luminance())
        << "aligned left";
}

// One point on the button is sampled before and after a mouse press sent through SDL's queue. No
// release is sent, so the button is still held when the second picture is taken.
TEST_F(CanvasDrawingTest, AButtonLooksPressedWhileThePointerHoldsIt) {
    Place<platform::Button>("Button", {100, 100}, {200, 100}, kBlue);
    Frames(1);
    const Rgb released = Mean(Shoot("canvas_button"), Around({200, 150}, 5));
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.state = SDL_PRESSED;
    press.button.x = 200;
    // SDL counts y down from the top of the window while the canvas counts up from the bottom,
    // hence the flip.
    press.button.y = kHeight - 150;
    // SDL returns 1 only when the event was queued; 0 means it was filtered out and a negative
    // value an error.
    ASSERT_EQ(SDL_PushEvent(&press), 1);
    Frames(1);
    const Rgb held = Mean(Shoot("canvas_button_pressed"), Around({200, 150}, 5));
    EXPECT_LT(held.b, released.b - 25.0f);
}

TEST_F(CanvasDrawingTest, ImagesShowTheirSpritesTintedBlendedAndInTheirOwnProportions) {
    platform::SpriteLibrary& sprites = platform::SpriteLibrary::Current();
    // A red disc filling its square, and a wide green bar twice as wide as tall.
    sprites.Add("test_disc", [](platform::SpritePainter& painter) {
        painter.Disc({0.5f, 0.5f}, 0.5f, platform::Color{1.0f, 0.0f, 0.0f, 1.0f});
    });
    // The last argument is the sprite's width over its height. The box is painted 2 wide and 1
    // high to fill that shape.
    sprites.Add(
        "test_bar",
        [](platform::SpritePainter& painter) {
            painter.RoundedBox({0.0f, 0.0f}, {2.0f, 1.0f}, 0.0f, platform::Color{0.0f, 1.0f, 0.0f, 1.0f});
        },
        2.0f);
    // Created first so that the later images draw over it; the blending and clear-corner checks
    // need this known colour behind them.
    Place("Ground", {0, 0}, {640, 360}, kBlue);
    Place("Disc", {20, 20}, {200, 200}, platform::Color::White()).SetSpriteName("test_disc");
    auto& faint = Place("Faint", {240, 20}, {100, 100}, platform::Color{1.0f, 1.0f, 1.0f, 0.5f});
    faint.SetSpriteName("test_disc");
    Place("Bar", {380, 20}, {200, 200}, platform::Color::White()).SetSpriteName("test_bar");
    auto& gauge = Place("Gauge", {380, 260}, {200, 100}, platform::Color::White());
    gauge.SetSpriteName("test_bar");
    // The 200 by 100 box has the bar's own 2:1 shape, so nothing is lost to fitting and a quarter
    // covers x = 380 to 430. The sample at 400 is inside it, the one at 480 outside.
    gauge.SetFillAmount(0.25f);
    Place("Unknown", {240, 200}, {100, 100}, platform::Color{1.0f, 1.0f, 0.0f, 1.0f})
        .SetSpriteName("no_such_sprite");
    Frames(1);
    const platform::Picture shot = Shoot("canvas_sprites");

    const Rgb centre = Mean(shot, Around({120, 120}, 5));
    EXPECT_GT(centre.r, 240.0f);
    EXPECT_LT(centre.b, 15.0f) << "the disc covers the ground";
    // The disc has its centre at 120, 120 and a radius of 100 pixels; this point is about 133
    // away, well outside it.
    const Rgb corner = Mean(shot, Around({26, 26}, 3));
    EXPECT_NEAR(corner.b, 0.9f * 255, 8.0f) << "the ground shows through the sprite's clear corner";
    const Rgb half = Mean(shot, Around({290, 70}, 5));
    // Red is 127.5 from the disc plus 25.5 from the ground, 153 in all; blue is the ground's half
    // alone, about 115.
    EXPECT_NEAR(half.r, 0.5f * 255 + 0.5f * 0.2f * 255, 10.0f) << "half-transparent red over blue";
    EXPECT_NEAR(half.b, 0.5f * 0.9f * 255, 10.0f);
    // The bar fits the square's width: half its height, in the middle.
    EXPECT_GT(Mean(shot, Around({480, 120}, 5)).g, 240.0f);
    // Fitted to 200 pixels of width, the bar is 100 high and covers y = 70 to 170, so 30 and 210
    // lie in the bands left free.
    EXPECT_NEAR(Mean(shot, Around({480, 30}, 5)).b, 0.9f * 255, 8.0f) << "below the fitted bar";
    EXPECT_NEAR(Mean(shot, Around({480, 210}, 5)).b, 0.9f * 255, 8.0f) << "above it";
    // A gauge shows the left quarter of its sprite.
    EXPECT_GT(Mean(shot, Around({400, 310}, 5)).g, 240.0f);
    EXPECT_NEAR(Mean(shot, Around({480, 310}, 5)).b, 0.9f * 255, 8.0f);
    // A sprite the library lacks shows as the plain rectangle.
    const Rgb unknown = Mean(shot, Around({290, 250}, 5));
    // The ground has little red or green, so high values in both mean the yellow tint was drawn
    // opaque over it.
    EXPECT_GT(unknown.r, 240.0f);
    EXPECT_GT(unknown.g, 240.0f);
}

TEST_F(CanvasDrawingTest, ALongLabelIsDrawnWrappedAndShrunkInsideItsRectangle) {
    // Too wide for one line at its size: it wraps to lines that fit, or shrinks, and no glyph leaves
    // the rectangle.
    const Rect area{{120, 100}, {420, 220}};
    auto& label = Place("Label", area.min, area.size(), platform::Color{0, 0, 0, 0.0f})
                      .gameObject()
                      .AddComponent<platform::Text>();
    label.SetText("Watch a video and this car gets nitro for good.");
    label.SetFontSize(40);
    label.SetAlignment(platform::TextAlignment::MiddleCenter);
    Frames(1);
    const platform::Picture shot = Shoot("canvas_long_label");
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const auto pixel = shot.At(x, y);
            // The threshold is lower than in the short label's test, so fainter glyph edges
            // outside the rectangle count as well. Pixels are placed by their centres: column 119
            // is at 119.5 and outside, column 120 at 120.5 and inside.
            const bool ink = pixel.r > 128 && pixel.g > 128 && pixel.b > 128;
            (area.Contains({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}) ? inside
                                                                                         : outside) +=
                ink ? 1 : 0;
        }
    }
    EXPECT_GT(inside, 1500) << "the whole sentence in ink";
    EXPECT_EQ(outside, 0);
    // More than one line: ink in the rectangle's top and bottom thirds.
    EXPECT_GT(Mean(shot, {{120, 180}, {420, 220}}).luminance(), 10.0f);
    // The rectangle is 120 high, so each third is 40; a single centred line would keep mostly to
    // the middle third, y = 140 to 180.
    EXPECT_GT(Mean(shot, {{120, 100}, {420, 140}}).luminance(), 10.0f);
}

}  // namespace
}  // namespace window_test
