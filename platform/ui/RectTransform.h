#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

#include <optional>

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

// A map of the plane: a point p goes to origin + x * p.x + y * p.y.
struct Affine2 {
    Vec2 x{1.0f, 0.0f};
    Vec2 y{0.0f, 1.0f};
    Vec2 origin{};

    Vec2 operator()(Vec2 point) const { return origin + x * point.x + y * point.y; }
    // Applies `inner` first, then this map.
    Affine2 operator*(const Affine2& inner) const {
        return {Linear(inner.x), Linear(inner.y), (*this)(inner.origin)};
    }
    Vec2 Linear(Vec2 direction) const { return x * direction.x + y * direction.y; }
    bool isIdentity() const { return *this == Affine2{}; }
    // None when the map flattens the plane (a scale of 0, a card seen edge-on).
    std::optional<Affine2> Inverse() const;
    friend bool operator==(const Affine2&, const Affine2&) = default;
};

// The layout of a UI element, kept beside its object's Transform. The element is placed inside its
// parent's rectangle: the anchors are fractions of the parent's rectangle (min = max pins a point,
// min < max stretches), sizeDelta is what the element adds to the anchored span, and the pivot (a
// fraction of the element's own size) sits at anchoredPosition from the anchor point. The parent
// rectangle is that of the nearest RectTransform above, or the whole canvas when there is none; the
// rectangle of a root canvas's object is always the whole canvas.
//
// The rectangles are the layout alone. Where the element shows is that rectangle carried by its
// object's Transform and those above it, up to the root canvas (see screenPlacement()): widgets move,
// turn and scale elements through their Transforms, and what is drawn and what takes the pointer follow.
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
    // The rectangle this layout gives inside a parent rectangle (canvas units): canvasRect() is it
    // inside the rectangle of the nearest RectTransform above (a root canvas's object aside).
    Rect LayoutIn(Rect parentArea) const;
    // The rectangle in screen pixels, from the screen's bottom-left corner.
    Rect screenRect() const;
    // The layout's pivot in screen pixels.
    Vec2 screenPivot() const;

    // Carries points of the layout (screen pixels) to where they show. Each object from this one up to
    // its root canvas (the canvas itself excluded) scales and turns what lies below it about its pivot
    // (that of its own rectangle, or of the nearest one above it) and moves it by its local position,
    // in its parent's canvas units. A turn out of the screen's plane shows flattened, as a card turning
    // about its vertical axis narrows; depth is dropped. The identity while nothing on the way is moved.
    Affine2 screenPlacement() const;
    // One object's own step of that map, about the given pivot (screen pixels); `pixelsPerUnit` is the
    // canvas scale factor.
    static Affine2 LocalPlacement(const Transform& transform, Vec2 pivot, float pixelsPerUnit);
    // Whether a screen point lies on the element where it shows.
    bool ShowsAt(Vec2 screenPoint) const;
    // The smallest upright rectangle around where the element shows, in screen pixels.
    Rect shownScreenRect() const { return Shown(screenRect()); }
    // The same for a part of the element's layout (screen pixels, as screenRect() counts them).
    Rect Shown(Rect layoutArea) const;
    // Where a point of the element (fractions of its rectangle's width and height from its lower-left
    // corner) shows, in screen pixels: where a finger presses that part of it.
    Vec2 ShownPoint(Vec2 fraction) const;

  private:
    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_{};
    Vec2 sizeDelta_{100.0f, 100.0f};
};

}  // namespace platform
