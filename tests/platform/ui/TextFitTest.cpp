/*
 * Checks how a text is made to fit a box: kept at its size, wrapped, shrunk down to a minimum and,
 * only when that isn't enough, broken inside a word or cut with an ellipsis. FitText() works on
 * plain pixel sizes, FitLabel() derives them from a label, its rectangle and the canvas scale, and
 * PlaceText() puts the finished block into an area. Box sizes are computed from the bundled font's
 * own measurements, so the expectations don't hang on its exact glyph widths.
 */
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextFit.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace platform {
namespace {

// Splits the fitted text at its line breaks. The piece after the last break is always added, so an
// empty text gives one empty line, and "BEST SCORE\n120" gives "BEST SCORE" and, from index 11 on,
// "120".
std::vector<std::string> Lines(const FittedText& fitted) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = fitted.text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(fitted.text.substr(start, end - start));
    lines.push_back(fitted.text.substr(start));
    return lines;
}

TEST(TextFitTest, ShrinksOrWrapsATextIntoItsBoxAndCutsOnlyWhatCannotFitAtTheSmallestSize) {
    Font& font = Font::Bundled();
    const float play = font.Width("PLAY", 40);
    const float sentence = font.Width("Watch a video for nitro", 30);
    const float line = font.LineHeight(30);
    struct Case {
        const char* name;
        std::string text;
        Vec2 box;
        int size;
        int minimum;
        bool wrap;
        // Left empty where the exact split isn't foreseen; the general checks in the loop still
        // apply.
        std::vector<std::string> lines;  // empty: not checked
        bool smaller;                    // drawn below `size`
        // False also when a word had to be broken, even though all its letters are shown.
        bool fits;
    };
    // Boxes are given in line heights: 2.2 leaves room for two lines at size 30, while 1.1 forces
    // the whole sentence onto one smaller line. "HANDLING" at three quarters of its width shrinks,
    // but in a box just wide enough for "HAND" at 15 it has to break. The string with stray bytes
    // is written as two literals because a hex escape takes in all hex digits that follow, and the
    // B would become part of it.
    const Case cases[] = {
        {"fits as it is", "PLAY", {play + 1.0f, 60.0f}, 40, 20, true, {"PLAY"}, false, true},
        {"wraps at a space when two lines have room",
         "Watch a video for nitro",
         {font.Width("Watch a video for", 30) + 1.0f, line * 2.2f},
         30,
         15,
         true,
         {"Watch a video for", "nitro"},
         false,
         true},
        {"shrinks when one line is all there is",
         "Watch a video for nitro",
         {sentence * 0.8f, line * 1.1f},
         30,
         15,
         true,
         {"Watch a video for nitro"},
         true,
         true},
        {"a single line never wraps",
         "Watch a video for nitro",
         {sentence * 0.8f, line * 3.0f},
         30,
         15,
         false,
         {"Watch a video for nitro"},
         true,
         true},
        {"lines of the text stay lines",
         "BEST SCORE\n120",
         {400.0f, line * 2.5f},
         30,
         15,
         true,
         {"BEST SCORE", "120"},
         false,
         true},
        {"shrinks a word too long for the width",
         "HANDLING",
         {font.Width("HANDLING", 30) * 0.75f, 100.0f},
         30,
         15,
         true,
         {"HANDLING"},
         true,
         true},
        {"breaks a word only below the smallest size",
         "HANDLING",
         {font.Width("HAND", 15) + 0.5f, 200.0f},
         30,
         15,
         true,
         {"HAND", "LING"},
         true,
         false},
        {"ends what has no room with an ellipsis",
         "one two three four five six seven eight nine ten",
         {font.Width("one two", 15), font.LineHeight(15) * 2.5f},
         30,
         15,
         true,
         {},
         true,
         false},
        {"nothing to lay out", "", {10.0f, 10.0f}, 30, 15, true, {""}, false, true},
        {"bytes that are no UTF-8",
         "A\xff\xfe"
         "B",
         {400.0f, 60.0f},
         30,
         15,
         true,
         {},
         false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FittedText fitted = FitText(font, c.text, c.box, c.size, c.minimum, c.wrap);
        EXPECT_EQ(fitted.fits, c.fits);
        EXPECT_EQ(fitted.pixelSize < c.size, c.smaller) << fitted.pixelSize;
        // The minimum holds even when the text doesn't fit; from there on text is broken or cut,
        // not made smaller.
        EXPECT_GE(fitted.pixelSize, c.minimum);
        if (!c.lines.empty()) {
            EXPECT_EQ(Lines(fitted), c.lines);
        }
        // Whatever happens, the block stays inside the box, and its size is that of its lines.
        EXPECT_LE(fitted.size.x, c.box.x) << fitted.text;
        EXPECT_LE(fitted.size.y, c.box.y) << fitted.text;
        const std::vector<std::string> lines = Lines(fitted);
        // An empty text has no line widths, although Lines() returns one empty line for it.
        ASSERT_EQ(fitted.lineWidths.size(), c.text.empty() ? 0u : lines.size());
        // Widths are measured again at the size that was chosen. They must match the final lines,
        // including a cut one with its ellipsis.
        for (std::size_t index = 0; index < fitted.lineWidths.size(); ++index)
            EXPECT_FLOAT_EQ(fitted.lineWidths[index], font.Width(lines[index], fitted.pixelSize));
        const bool ellipsis = fitted.text.find("\u2026") != std::string::npos;
        // An ellipsis is expected only where text was lost. The broken word doesn't fit but lists
        // its lines, and the stray bytes list none but fit, so neither may have one.
        EXPECT_EQ(ellipsis, !c.fits && c.lines.empty()) << fitted.text;
    }
}

TEST(TextFitTest, ALabelIsLaidAtItsFontSizeTimesTheCanvasScaleInItsScreenRectangle) {
    Engine engine({});
    Screen::Current().SetSize({640.0f, 360.0f});
    GameObject& root = GameObject::Create("Canvas");
    root.AddComponent<RectTransform>();
    Canvas& canvas = root.AddComponent<Canvas>();
    // 640 / 1920 and 360 / 1080 are both a third, so the label's 900 x 120 units are 300 x 40
    // pixels.
    canvas.SetScaleMode(Canvas::ScaleMode::ScaleWithScreenSize);
    canvas.SetReferenceResolution({1920.0f, 1080.0f});
    GameObject& object = GameObject::Create("Label");
    object.transform().SetParent(&root.transform(), false);
    RectTransform& rect = object.AddComponent<RectTransform>();
    rect.SetSizeDelta({900.0f, 120.0f});
    Text& label = object.AddComponent<Text>();
    label.SetFontSize(60);
    label.SetText("FREE NITRO");

    Font& font = Font::Bundled();
    // 60 units * 1/3 = 20 pixels, and the caption has room at that size.
    EXPECT_EQ(FitLabel(font, label).pixelSize, 20);
    EXPECT_EQ(FitLabel(font, label).text, "FREE NITRO");

    // Too narrow a rectangle for the caption at that size (a third of a canvas unit per pixel): smaller,
    // down to the label's minimum, half its font size unless set.
    rect.SetSizeDelta({font.Width("FREE NITRO", 20) * 3.0f * 0.8f, 40.0f});
    const FittedText shrunk = FitLabel(font, label);
    EXPECT_LT(shrunk.pixelSize, 20);
    // Half of 60 is 30 units, or 10 pixels on this screen.
    EXPECT_GE(shrunk.pixelSize, 10);
    EXPECT_TRUE(shrunk.fits);
    // The minimum now equals the font size, so shrinking is ruled out and the same rectangle no
    // longer fits the caption.
    label.SetMinFontSize(60);
    EXPECT_FALSE(FitLabel(font, label).fits);
}

TEST(TextFitTest, PlacesTheBlockByTheAlignment) {
    const Rect area{{0.0f, 0.0f}, {100.0f, 50.0f}};
    const Vec2 size{40.0f, 10.0f};
    struct Case {
        TextAlignment alignment;
        Vec2 min;
    };
    // y runs upwards, so an upper block starts at 50 - 10 = 40 and a lower one at 0. Centred it
    // starts at (100 - 40) / 2 = 30 across and (50 - 10) / 2 = 20 up.
    const Case cases[] = {
        {TextAlignment::UpperLeft, {0.0f, 40.0f}},   {TextAlignment::MiddleCenter, {30.0f, 20.0f}},
        {TextAlignment::LowerRight, {60.0f, 0.0f}},  {TextAlignment::MiddleLeft, {0.0f, 20.0f}},
        {TextAlignment::UpperRight, {60.0f, 40.0f}}, {TextAlignment::LowerCenter, {30.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        const Rect placed = PlaceText(area, size, c.alignment);
        EXPECT_EQ(placed, (Rect{c.min, c.min + size})) << static_cast<int>(c.alignment);
    }
}

TEST(TextFitTest, AFontThatCannotBeOpenedSaysSo) {
    // The constructor throws, so no Font object exists without its file.
    EXPECT_THROW(Font("/nonexistent/font.ttf"), std::runtime_error);
}

}  // namespace
}  // namespace platform
