#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace platform {

// One pointer notification. Positions and movements are screen pixels from the bottom-left corner.
struct PointerEventData {
    Vec2 position{};
    Vec2 pressPosition{};
    // Drags: the movement since the previous drag notification, or since the press for the begin
    // and the first drag notification; zero for the other notifications.
    Vec2 delta{};
    bool dragging = false;
    // The top-most raycast target under the pointer, or under the press for up, click and drags.
    Ref<GameObject> hitObject;
};

// The pointer notifications a component can take. The event system gives each one to the first
// object at or above the hit that has an active and enabled component implementing the interface;
// a component may implement several. Tests and the headless runner may also call them directly.
class IPointerDownHandler {
  public:
    virtual void OnPointerDown(const PointerEventData& data) = 0;

  protected:
    ~IPointerDownHandler() = default;
};

// Goes to the component that took the pointer down, wherever the pointer is released.
class IPointerUpHandler {
  public:
    virtual void OnPointerUp(const PointerEventData& data) = 0;

  protected:
    ~IPointerUpHandler() = default;
};

// A press and release over the same handler without a drag in between.
class IPointerClickHandler {
  public:
    virtual void OnPointerClick(const PointerEventData& data) = 0;

  protected:
    ~IPointerClickHandler() = default;
};

// The drag handler is chosen at the press; its begin and end notifications go to the same component.
class IDragHandler {
  public:
    virtual void OnDrag(const PointerEventData& data) = 0;

  protected:
    ~IDragHandler() = default;
};

class IBeginDragHandler {
  public:
    virtual void OnBeginDrag(const PointerEventData& data) = 0;

  protected:
    ~IBeginDragHandler() = default;
};

class IEndDragHandler {
  public:
    virtual void OnEndDrag(const PointerEventData& data) = 0;

  protected:
    ~IEndDragHandler() = default;
};

}  // namespace platform
