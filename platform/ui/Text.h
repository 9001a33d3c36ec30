#pragma once

#include "platform/ui/Graphic.h"

#include <string>
#include <utility>

namespace platform {

// Where a label's lines sit inside its rectangle.
enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// A text label. The text is laid into the label's rectangle (see TextFit.h): wrapped at spaces when
// `wrap` allows, and drawn smaller, down to the minimum font size, when it would not fit otherwise.
class Text final : public Graphic {
  public:
    Text() = default;

    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size) { fontSize_ = size; }
    // Half the font size unless set.
    int minFontSize() const { return minFontSize_ > 0 ? minFontSize_ : (fontSize_ + 1) / 2; }
    void SetMinFontSize(int size) { minFontSize_ = size; }
    bool wrap() const { return wrap_; }
    void SetWrap(bool wrap) { wrap_ = wrap; }
    TextAlignment alignment() const { return alignment_; }
    void SetAlignment(TextAlignment alignment) { alignment_ = alignment; }

  private:
    std::string text_;
    int fontSize_ = 14;
    int minFontSize_ = 0;
    bool wrap_ = true;
    TextAlignment alignment_ = TextAlignment::UpperLeft;
};

}  // namespace platform
