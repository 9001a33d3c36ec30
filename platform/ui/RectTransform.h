#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace platform {

// An axis-aligned rectangle, y up.
struct Rect {
    Vec2 min{};
    Vec2 max{};

    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    // Edges count as inside.
    bool Contains(Vec2 point) const {
        return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// The layout of a UI element, kept beside its object's Transform. The element is placed inside its
// parent's rectangle: the anchors are fractions of the parent's rectangle (min = max pins a point,
// min < max stretches), sizeDelta is what the element adds to the anchored span, and the pivot (a
// fraction of the element's own size) sits at anchoredPosition from the anchor point. The parent
// rectangle is that of the nearest RectTransform above, or the whole canvas when there is none; the
// rectangle of a root canvas's object is always the whole canvas.
//
// Rectangles ignore the Transform's rotation and scale: they serve hit tests and sliding widgets.
class RectTransform final : public Component {
  public:
    RectTransform() = default;

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 anchoredPosition() const { return anchoredPosition_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vec2 anchor) { anchorMin_ = anchor; }
    void SetAnchorMax(Vec2 anchor) { anchorMax_ = anchor; }
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 pivot) { pivot_ = pivot; }
    void SetAnchoredPosition(Vec2 position) { anchoredPosition_ = position; }
    void SetSizeDelta(Vec2 size) { sizeDelta_ = size; }
    // Covers the parent rectangle exactly: anchors (0, 0) to (1, 1), no offsets.
    void StretchToParent();

    // The rectangle in canvas units, from the canvas's bottom-left corner.
    Rect canvasRect() const;
    // The rectangle in screen pixels, from the screen's bottom-left corner.
    Rect screenRect() const;

  private:
    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_{};
    Vec2 sizeDelta_{100.0f, 100.0f};
};

}  // namespace platform
