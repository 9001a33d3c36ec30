/*
 * Computes an element's rectangle from its parent's each time it is read, so a change higher up
 * shows at the next read. canvasRect() recurses upwards until it meets the root canvas or finds no
 * rectangle above, and screenRect() scales the result to pixels.
 */
#include "platform/ui/RectTransform.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/engine/Screen.h"

namespace platform {

namespace {

// The whole canvas the object belongs to, in canvas units; the screen when it is on none.
Rect CanvasArea(const GameObject& object) {
    const Canvas* canvas = Canvas::Of(object);
    return {Vec2{}, canvas != nullptr ? canvas->size() : Screen::Current().size()};
}

}  // namespace

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
}

void RectTransform::StretchToParent() {
    // The pivot can stay: with no offset and no size delta it cancels out in canvasRect().
    SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    anchoredPosition_ = {};
    sizeDelta_ = {};
}

Rect RectTransform::canvasRect() const {
    const GameObject& object = gameObject();
    // A root canvas fills its area whatever its own anchors say, which also ends the recursion.
    if (const Canvas* canvas = object.GetComponent<Canvas>(); canvas != nullptr && canvas->isRootCanvas()) {
        return CanvasArea(object);
    }
    const Transform* parent = transform().parent();
    const RectTransform* parentRect =
        parent != nullptr ? parent->gameObject().GetComponentInParent<RectTransform>(true) : nullptr;
    const Rect area = parentRect != nullptr ? parentRect->canvasRect() : CanvasArea(object);

    const Vec2 anchorLow = area.min + anchorMin_ * area.size();
    const Vec2 anchorHigh = area.min + anchorMax_ * area.size();
    // On one axis, with a parent from 0 to 200, both anchors and the pivot at 0.5, size delta 50
    // and position 10: the anchors meet at 100, the pivot point is 110 and the result runs from 85
    // to 135.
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

}  // namespace platform
