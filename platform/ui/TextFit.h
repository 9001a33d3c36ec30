#pragma once

#include "platform/engine/Math.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Font;

// A label's text laid into its rectangle: the pixel size it is drawn at and its lines, joined by '\n'
// (the spaces where it wraps are dropped), with the size of the block they make. A text that does
// not fit even at the smallest size allowed is cut to the rectangle: words broken where a line
// ends, the last line that fits ended by "…", and `fits` false.
struct FittedText {
    std::string text;
    int pixelSize = 0;
    float lineHeight = 0.0f;
    std::vector<float> lineWidths;
    Vec2 size{};
    bool fits = true;
};

// Lays `text` into a box of `box` pixels: at `pixelSize` when it fits there, else at the largest size
// down to `minimumPixelSize` at which it does; at each size it first wraps at spaces, when `wrap`
// allows. Lines given by '\n' stay lines.
FittedText FitText(Font& font, std::string_view text, Vec2 box, int pixelSize, int minimumPixelSize,
                   bool wrap);

// A label laid into its rectangle on the screen, at its font sizes times its canvas's scale: what the
// window draws and what layout checks measure.
FittedText FitLabel(Font& font, const Text& label);

// Where a block of `size` sits in `area` with the alignment.
Rect PlaceText(Rect area, Vec2 size, TextAlignment alignment);

}  // namespace platform
