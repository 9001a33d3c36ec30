/*
 * Works out where UI elements lie and where they show. Layout comes first: canvasRect resolves
 * anchors and offsets recursively from the canvas down, and screenRect scales the result to
 * pixels. The Transforms come second: screenPlacement folds their moves, turns and scales into one
 * map, which Shown, ShownPoint and ShowsAt apply to the layout. Nothing is cached, so each call
 * walks up the parents again and sees the current values.
 */
#include "platform/ui/RectTransform.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Canvas.h"

#include <cmath>

namespace platform {

namespace {

// The whole canvas the object belongs to, in canvas units; the screen when it is on none.
Rect CanvasArea(const GameObject& object) {
    const Canvas* canvas = Canvas::Of(object);
    return {Vec2{}, canvas != nullptr ? canvas->size() : Screen::Current().size()};
}

bool IsRootCanvas(const GameObject& object) {
    const Canvas* canvas = object.GetComponent<Canvas>();
    return canvas != nullptr && canvas->isRootCanvas();
}

}  // namespace

// Inverts the linear part, then picks the origin that undoes the shift. For a scale of 2 with
// origin (10, 0) the determinant is 4 and the inverse has scale 0.5 and origin (-5, 0), so 30 goes
// back to 10.
std::optional<Affine2> Affine2::Inverse() const {
    const float determinant = x.x * y.y - y.x * x.y;
    if (std::abs(determinant) < 1e-8f) return std::nullopt;
    const Vec2 inverseX{y.y / determinant, -x.y / determinant};
    const Vec2 inverseY{-y.x / determinant, x.x / determinant};
    const Affine2 linear{inverseX, inverseY, {}};
    return Affine2{inverseX, inverseY, -linear.Linear(origin)};
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
}

// The pivot is kept; with no offsets it cancels out in LayoutIn.
void RectTransform::StretchToParent() {
    SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    anchoredPosition_ = {};
    sizeDelta_ = {};
}

Rect RectTransform::canvasRect() const {
    const GameObject& object = gameObject();
    if (const Canvas* canvas = object.GetComponent<Canvas>(); canvas != nullptr && canvas->isRootCanvas()) {
        return CanvasArea(object);
    }
    // The search starts at the parent; from this object it would find this same RectTransform and
    // recurse without end.
    const Transform* parent = transform().parent();
    const RectTransform* parentRect =
        parent != nullptr ? parent->gameObject().GetComponentInParent<RectTransform>(true) : nullptr;
    return LayoutIn(parentRect != nullptr ? parentRect->canvasRect() : CanvasArea(object));
}

// In an area of 800 by 600, anchors and pivot of 0.5, position (10, 0) and sizeDelta (100, 100)
// put the pivot at (410, 300) and give (360, 250)-(460, 350). With anchors 0 to 1, no position and
// a sizeDelta of -20, a margin of 10 remains on each side.
Rect RectTransform::LayoutIn(Rect area) const {
    const Vec2 anchorLow = area.min + anchorMin_ * area.size();
    const Vec2 anchorHigh = area.min + anchorMax_ * area.size();
    const Vec2 size = anchorHigh - anchorLow + sizeDelta_;
    const Vec2 pivotPoint = anchorLow + (anchorHigh - anchorLow) * pivot_ + anchoredPosition_;
    const Vec2 min = pivotPoint - size * pivot_;
    return {min, min + size};
}

Rect RectTransform::screenRect() const {
    const Rect local = canvasRect();
    const Canvas* canvas = Canvas::Of(gameObject());
    const float scale = canvas != nullptr ? canvas->scaleFactor() : 1.0f;
    return {local.min * scale, local.max * scale};
}

Vec2 RectTransform::screenPivot() const {
    const Rect area = screenRect();
    return area.min + pivot_ * area.size();
}

Affine2 RectTransform::LocalPlacement(const Transform& transform, Vec2 pivot, float pixelsPerUnit) {
    const Vec3 scale = transform.localScale();
    const Quat rotation = transform.localRotation();
    // The plane's axes turned and scaled, seen along the screen's normal.
    const Vec3 axisX = rotation * Vec3{scale.x, 0.0f, 0.0f};
    const Vec3 axisY = rotation * Vec3{0.0f, scale.y, 0.0f};
    Affine2 step{{axisX.x, axisX.y}, {axisY.x, axisY.y}, {}};
    const Vec3 position = transform.localPosition();
    // Chosen so that the pivot itself lands on pivot plus movement. With pivot (100, 50), scale 2
    // and no movement the origin is (-100, -50), and (110, 50) goes to (120, 50).
    step.origin = pivot + Vec2{position.x, position.y} * pixelsPerUnit - step.Linear(pivot);
    return step;
}

Affine2 RectTransform::screenPlacement() const {
    const Canvas* canvas = Canvas::Of(gameObject());
    const float pixelsPerUnit = canvas != nullptr ? canvas->scaleFactor() : 1.0f;
    Affine2 placement;
    for (const Transform* node = &transform(); node != nullptr && !IsRootCanvas(node->gameObject());
         node = node->parent()) {
        // Skipping unmoved objects saves the pivot lookup, itself a walk up the parents.
        if (node->localPosition() == Vec3{} && node->localScale() == Vec3{1.0f, 1.0f, 1.0f} &&
            node->localRotation() == math::Identity())
            continue;
        const RectTransform* pivotRect = node->gameObject().GetComponentInParent<RectTransform>(true);
        const Vec2 pivot = pivotRect != nullptr ? pivotRect->screenPivot() : Vec2{};
        // The outer step goes on the left, so it applies after the inner ones. That is why the
        // pivots can be taken from the plain layout.
        placement = LocalPlacement(*node, pivot, pixelsPerUnit) * placement;
    }
    return placement;
}

Rect RectTransform::Shown(Rect area) const {
    const Affine2 placement = screenPlacement();
    if (placement.isIdentity()) return area;
    Rect bounds{placement(area.min), placement(area.min)};
    // An affine map turns the rectangle into a parallelogram, whose extremes are at its corners,
    // so four points suffice. A square of 100 turned by 45 degrees gets bounds about 141 wide.
    for (const Vec2& corner : {Vec2{area.max.x, area.min.y}, area.max, Vec2{area.min.x, area.max.y}}) {
        bounds.min = glm::min(bounds.min, placement(corner));
        bounds.max = glm::max(bounds.max, placement(corner));
    }
    return bounds;
}

Vec2 RectTransform::ShownPoint(Vec2 fraction) const {
    const Rect area = screenRect();
    return screenPlacement()(area.min + area.size() * fraction);
}

bool RectTransform::ShowsAt(Vec2 screenPoint) const {
    const Affine2 placement = screenPlacement();
    if (placement.isIdentity()) return screenRect().Contains(screenPoint);
    // Takes the point back into the layout instead of testing the bounds, so the empty corners
    // around a turned element do not count. A flattened element has no inverse and is hit nowhere.
    const std::optional<Affine2> inverse = placement.Inverse();
    return inverse && screenRect().Contains((*inverse)(screenPoint));
}

}  // namespace platform
