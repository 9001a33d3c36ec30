#pragma once

#include "platform/ui/Graphic.h"

#include <atomic>
#include <cstdint>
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

// A text label. The text is laid into the label's rectangle (see TextFit.h): wrapped at spaces when
// `wrap` allows, and drawn smaller, down to the minimum font size, when it would not fit otherwise.
class Text final : public Graphic {
  public:
    Text() = default;

    const std::string& text() const { return text_; }
    void SetText(std::string text) {
        text_ = std::move(text);
        stamp_ = NextStamp();
    }
    // A number that no other write of a label's text was given (0 before the first): a label showing
    // the stamp it had shows the same text, with no compare of the text (a copy keeps both).
    std::uint64_t textStamp() const { return stamp_; }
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
    static std::uint64_t NextStamp() {
        static std::atomic<std::uint64_t> last{0};
        return last.fetch_add(1, std::memory_order_relaxed) + 1;
    }

    std::string text_;
    std::uint64_t stamp_ = 0;
    int fontSize_ = 14;
    int minFontSize_ = 0;
    bool wrap_ = true;
    TextAlignment alignment_ = TextAlignment::UpperLeft;
};

}  // namespace platform
