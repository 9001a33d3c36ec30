#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/ui/PointerHandlers.h"

#include <optional>
#include <vector>

namespace platform {

class Graphic;

// Turns pointer input (screen pixels, bottom-left origin) into notifications on UI components.
// Engine-scoped: one per engine, reached through Current(). One pointer; a second press releases the
// first.
//
// Rays: the targets are the active and enabled graphics marked as raycast targets whose rectangle, where
// it shows (RectTransform::ShowsAt), holds the point, on an enabled screen-space overlay canvas, with no
// canvas group above them that stops blocking rays. The top-most is the one on the canvas with the highest
// sort order, and within one sort order the one latest in hierarchy order (root objects in creation order,
// parents before children, siblings in order), as it is drawn last. A top-most target inside a
// non-interactable canvas group takes the pointer and passes nothing on, so a locked panel also shields what
// lies below it.
//
// Handlers are looked up from the target upwards at the press (see PointerHandlers.h): the first
// object with an active, enabled component implementing the notification handles it, and every such
// component on that object hears it (a button and its click sound, say). Moving the
// pressed pointer by at least the drag threshold from the press begins a drag on the drag handler,
// if there is one; a drag cancels the click. Every handler call is guarded: an exception is logged
// with the component and the notification, and the input carries on.
class EventSystem {
  public:
    static constexpr float kDefaultDragThreshold = 5.0f;

    static EventSystem& Current();

    void PointerDown(Vec2 position);
    void PointerMove(Vec2 position);
    // Moves to the position first, so the last drag notification carries the final movement.
    void PointerUp(Vec2 position);
    // The press ends where the pointer last was, without a click or a further move (the screen was
    // taken from under the finger): the up and end-of-drag handlers hear it.
    void CancelPress();
    // A press and release at one point.
    void Click(Vec2 position);
    // A press at `from`, `steps` even moves to `to` (at least one), and the release there.
    void Drag(Vec2 from, Vec2 to, int steps);

    bool isPointerDown() const { return press_.has_value(); }
    bool isDragging() const { return press_.has_value() && press_->dragging; }
    float dragThreshold() const { return dragThreshold_; }
    void SetDragThreshold(float pixels) { dragThreshold_ = pixels; }

    // Every raycast target under the point, top-most first.
    std::vector<Graphic*> RaycastAll(Vec2 position) const;
    // The top-most raycast target under the point; null when there is none.
    Graphic* Raycast(Vec2 position) const;

  private:
    struct Press {
        Vec2 pressPosition{};
        Vec2 lastPosition{};
        Vec2 dragPosition{};  // where the previous drag notification was
        bool dragging = false;
        Ref<GameObject> hit;
        // The objects that handle each notification; every handler component on one hears it.
        Ref<GameObject> downHandler;
        Ref<GameObject> upHandler;
        Ref<GameObject> clickHandler;
        Ref<GameObject> dragHandler;
    };

    // The object that takes pointer notifications at the point: null when none, or when the
    // top-most target is locked by a canvas group.
    GameObject* Target(Vec2 position) const;
    static PointerEventData Data(const Press& press, Vec2 position, Vec2 delta);
    // The end of a press for its up handler, and for its drag handler when it was dragged.
    static void Release(const Press& press, const PointerEventData& data);

    std::optional<Press> press_;
    float dragThreshold_ = kDefaultDragThreshold;
};

}  // namespace platform
