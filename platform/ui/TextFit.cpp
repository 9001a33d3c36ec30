/*
 * Fits text into a pixel box by trying sizes from the largest down. For each size Breaker splits
 * the text into lines, Assemble measures and joins them, and the first block inside the box is
 * returned. When no size fits, Cut lays the text out at the smallest one, this time breaking long
 * words, and shortens it with an ellipsis. FitLabel feeds this from a label, its rectangle and its
 * canvas, and PlaceText positions the finished block.
 */
#include "platform/ui/TextFit.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/Utf8.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr std::string_view kEllipsis = "\u2026";

// Empty parts are kept, so blank lines and runs of spaces survive being split and joined again.
// The parts are views into `text`, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

// The longest head of `word` (whole code points, at least one) that is at most `width` wide.
std::size_t FittingHead(Font& font, std::string_view word, float width, int pixelSize) {
    std::size_t head = 0;
    for (std::size_t next = 0; next < word.size();) {
        utf8::Next(word, next);
        // The first code point is taken even when it is too wide, so that a caller cutting off
        // heads always moves forward.
        if (head > 0 && font.Width(word.substr(0, next), pixelSize) > width) break;
        head = next;
    }
    return head;
}

// Serves a single Lines call, which moves the collected lines out at the end.
class Breaker {
  public:
    Breaker(Font& font, int pixelSize, float width, bool wrap, bool breakWords)
        : font_(font), pixelSize_(pixelSize), width_(width), wrap_(wrap), breakWords_(breakWords) {}

    std::vector<std::string> Lines(std::string_view text) {
        for (const std::string_view paragraph : Split(text, '\n')) {
            if (!wrap_) {
                lines_.emplace_back(paragraph);
                continue;
            }
            std::string line;
            bool started = false;
            for (std::string_view word : Split(paragraph, ' ')) {
                std::string candidate = started ? line + " " + std::string(word) : std::string(word);
                // `started` tells an empty first word from no word yet: " a" splits into "" and
                // "a", and the leading space comes back when they are joined.
                if (!started || font_.Width(candidate, pixelSize_) <= width_) {
                    line = std::move(candidate);
                    started = true;
                } else {
                    lines_.push_back(std::move(line));
                    line = std::string(word);
                }
                // A word too long for any line is broken only as the last resort.
                while (breakWords_ && font_.Width(line, pixelSize_) > width_) {
                    const std::size_t head = FittingHead(font_, line, width_, pixelSize_);
                    // A single character wider than the box cannot be split further. Without this
                    // stop it would be pushed whole and leave an empty line behind.
                    if (head >= line.size()) break;
                    lines_.push_back(line.substr(0, head));
                    line.erase(0, head);
                }
            }
            lines_.push_back(std::move(line));
        }
        return std::move(lines_);
    }

  private:
    Font& font_;
    int pixelSize_;
    float width_;
    bool wrap_;
    bool breakWords_;
    std::vector<std::string> lines_;
};

FittedText Assemble(Font& font, std::vector<std::string> lines, int pixelSize) {
    FittedText fitted;
    fitted.pixelSize = pixelSize;
    fitted.lineHeight = font.LineHeight(pixelSize);
    for (std::size_t line = 0; line < lines.size(); ++line) {
        const float width = font.Width(lines[line], pixelSize);
        fitted.lineWidths.push_back(width);
        fitted.size.x = std::max(fitted.size.x, width);
        if (line > 0) fitted.text += '\n';
        fitted.text += lines[line];
    }
    fitted.size.y = fitted.lineHeight * static_cast<float>(lines.size());
    return fitted;
}

bool Inside(const FittedText& fitted, Vec2 box) {
    return fitted.size.x <= box.x && fitted.size.y <= box.y;
}

// The smallest size's lines, cut to the box.
FittedText Cut(Font& font, std::string_view text, Vec2 box, int pixelSize, bool wrap) {
    std::vector<std::string> lines = Breaker(font, pixelSize, box.x, wrap, true).Lines(text);
    const float lineHeight = font.LineHeight(pixelSize);
    // Only whole lines count: a box 50 high with lines of 20 has room for 2.
    const auto room =
        static_cast<std::size_t>(lineHeight > 0.0f ? std::max(std::floor(box.y / lineHeight), 0.0f) : 0.0f);
    const bool cutShort = lines.size() > room;
    if (cutShort) lines.resize(room);
    for (std::size_t line = 0; line < lines.size(); ++line) {
        std::string& kept = lines[line];
        const bool last = line + 1 == lines.size();
        // A line that fits is left alone, unless it is the last one kept and text after it was
        // dropped. Without wrapping, any line may be too wide and get its own ellipsis.
        if (!(last && cutShort) && font.Width(kept, pixelSize) <= box.x) continue;
        // Drop code points from the end until the line and its ellipsis fit.
        while (!kept.empty() && font.Width(kept + std::string(kEllipsis), pixelSize) > box.x) {
            // Steps back over UTF-8 continuation bytes to the lead byte, so a character of several
            // bytes is removed whole.
            std::size_t end = kept.size() - 1;
            while (end > 0 && (static_cast<unsigned char>(kept[end]) & 0xC0) == 0x80) --end;
            kept.erase(end);
        }
        // In a box narrower than the ellipsis itself the line stays empty.
        if (font.Width(kept + std::string(kEllipsis), pixelSize) <= box.x) kept += kEllipsis;
    }
    FittedText fitted = Assemble(font, std::move(lines), pixelSize);
    fitted.fits = false;
    return fitted;
}

}  // namespace

FittedText FitText(Font& font, std::string_view text, Vec2 box, int pixelSize, int minimumPixelSize,
                   bool wrap) {
    pixelSize = Font::ClampPixelSize(pixelSize);
    // Capping the minimum at the starting size makes sure the loop below tries at least one size.
    minimumPixelSize = std::min(Font::ClampPixelSize(minimumPixelSize), pixelSize);
    // Breaker would turn an empty text into one empty line with a height; this gives a block of no
    // size.
    if (text.empty()) return Assemble(font, {}, pixelSize);
    for (int size = pixelSize; size >= minimumPixelSize; --size) {
        // Words are not broken here, so a word that is too long makes the text shrink before it is
        // ever split. Widths depend on the size, so the lines are broken afresh each time.
        FittedText fitted = Assemble(font, Breaker(font, size, box.x, wrap, false).Lines(text), size);
        if (Inside(fitted, box)) return fitted;
    }
    return Cut(font, text, box, minimumPixelSize, wrap);
}

// Without a canvas the scale is 1, and without a rectangle the box is empty. At scale 1.5 a font
// size of 14 becomes 21 pixels.
FittedText FitLabel(Font& font, const Text& label) {
    const RectTransform* rect = label.GetComponent<RectTransform>();
    const Canvas* canvas = Canvas::Of(label.gameObject());
    const float scale = canvas != nullptr ? canvas->scaleFactor() : 1.0f;
    const auto pixels = [scale](int units) {
        return static_cast<int>(std::lround(static_cast<float>(units) * scale));
    };
    const Vec2 box = rect != nullptr ? rect->screenRect().size() : Vec2{};
    return FitText(font, label.text(), box, pixels(label.fontSize()), pixels(label.minFontSize()),
                   label.wrap());
}

Rect PlaceText(Rect area, Vec2 size, TextAlignment alignment) {
    // Relies on the order of the TextAlignment values, three columns to a row: MiddleRight is 5,
    // so column 2 and row 1.
    const auto value = static_cast<int>(alignment);
    const int column = value % 3;  // left, centre, right
    const int row = value / 3;     // upper, middle, lower
    const float left = column == 0   ? area.min.x
                       : column == 1 ? area.center().x - size.x * 0.5f
                                     : area.max.x - size.x;
    // y grows upward, so the upper row hangs from the area's max.y.
    const float bottom = row == 0   ? area.max.y - size.y
                         : row == 1 ? area.center().y - size.y * 0.5f
                                    : area.min.y;
    return {{left, bottom}, {left + size.x, bottom + size.y}};
}

}  // namespace platform
