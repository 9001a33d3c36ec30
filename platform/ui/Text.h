/*
 * Holds a label's string, font size and alignment as plain state; the setters store what they are
 * given without checking it.
 */
#pragma once

#include "platform/ui/Graphic.h"

#include <string>
#include <utility>

namespace platform {

// Where a label's lines sit inside its rectangle.
enum class TextAlignment {
    // The values run row by row from 0, so value / 3 is the row and value % 3 the column:
    // LowerCenter is 7, row 2, column 1.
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

// A text label.
class Text final : public Graphic {
  public:
    Text() = default;

    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size) { fontSize_ = size; }
    TextAlignment alignment() const { return alignment_; }
    void SetAlignment(TextAlignment alignment) { alignment_ = alignment; }

  private:
    std::string text_;
    int fontSize_ = 14;
    TextAlignment alignment_ = TextAlignment::UpperLeft;
};

}  // namespace platform
