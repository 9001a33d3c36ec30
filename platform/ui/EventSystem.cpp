/*
 * Finds the UI element under the pointer and turns presses, moves and releases into calls on
 * handler components. PointerDown casts a ray, looks up one object for each kind of notification
 * and keeps them in press_; later moves and the release work from that stored press, and PointerUp
 * casts once more only to decide on a click. Handlers run in the middle of these methods and may
 * press or release again, so press_ is rechecked or moved out around deliveries. Moves and
 * releases without a press do nothing.
 */
#include "platform/ui/EventSystem.h"

#include "platform/engine/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <functional>

namespace platform {

namespace {

struct Hit {
    Graphic* graphic;
    int sortingOrder;
    std::size_t drawIndex;
};

bool IsTarget(const Graphic& graphic, Vec2 position) {
    if (!graphic.raycastTarget() || !graphic.isActiveAndEnabled()) return false;
    const Canvas* canvas = Canvas::Of(graphic.gameObject());
    if (canvas == nullptr || !canvas->isActiveAndEnabled()) return false;
    if (canvas->rootCanvas().renderMode() != Canvas::RenderMode::ScreenSpaceOverlay) return false;
    const RectTransform* rect = graphic.GetComponent<RectTransform>();
    if (rect == nullptr || !rect->ShowsAt(position)) return false;
    return CanvasGroup::Resolve(graphic.gameObject()).blocksRaycasts;
}

// The index is shared by the whole walk and counts graphics that miss as well, so it gives each
// one's place in the draw order. An inactive object ends the walk for its entire subtree.
void CollectHits(const GameObject& object, Vec2 position, std::size_t& drawIndex, std::vector<Hit>& hits) {
    if (!object.activeInHierarchy()) return;
    for (Graphic* graphic : object.GetComponents<Graphic>()) {
        const std::size_t index = drawIndex++;
        if (IsTarget(*graphic, position)) {
            // Of cannot return null here, since IsTarget has already required a canvas for this
            // object.
            hits.push_back({graphic, Canvas::Of(object)->sortingOrder(), index});
        }
    }
    for (const Transform* child : object.transform().children())
        CollectHits(child->gameObject(), position, drawIndex, hits);
}

template <typename Interface>
bool Handles(const Component& component) {
    // The interfaces need not derive from Component, so the cast goes sideways through the
    // component's actual type.
    return component.isActiveAndEnabled() && dynamic_cast<const Interface*>(&component) != nullptr;
}

// The first object at or above the given one with an active and enabled component implementing the
// interface.
template <typename Interface>
GameObject* FindHandler(const GameObject* object) {
    for (const Transform* node = object != nullptr ? &object->transform() : nullptr; node != nullptr;
         node = node->parent()) {
        for (const auto& component : node->gameObject().components()) {
            if (Handles<Interface>(*component)) return &node->gameObject();
        }
    }
    return nullptr;
}

// Calls every component of the handling object that still exists, is active and enabled, and
// implements the interface, in component order.
template <typename Interface>
void Deliver(const Ref<GameObject>& target, const char* notification,
             const std::function<void(Interface&)>& call) {
    // The target is read once, before any handler runs, because the reference may point into
    // press_, which a handler can clear or replace.
    GameObject* object = target.Get();
    if (object == nullptr) return;
    for (Component* component : object->GetComponents<Component>()) {
        // Checked just before each call, so a component that an earlier handler disabled is passed
        // over.
        if (!Handles<Interface>(*component)) continue;
        Engine::Current().Guard(*component, notification,
                                [&] { call(dynamic_cast<Interface&>(*component)); });
    }
}

}  // namespace

EventSystem& EventSystem::Current() {
    return EngineStatic<EventSystem>();
}

std::vector<Graphic*> EventSystem::RaycastAll(Vec2 position) const {
    std::vector<Hit> hits;
    std::size_t drawIndex = 0;
    for (const auto& object : Engine::Current().Objects()) {
        // Only roots start a walk; children are reached through their parents, and starting from
        // them too would list their graphics twice.
        if (object && !object->IsDestroyRequested() && object->transform().parent() == nullptr)
            CollectHits(*object, position, drawIndex, hits);
    }
    // Hits with (order, index) of (0, 5), (1, 2) and (0, 7) come out as (1, 2), (0, 7), (0, 5).
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        return a.drawIndex > b.drawIndex;
    });
    std::vector<Graphic*> graphics;
    graphics.reserve(hits.size());
    for (const Hit& hit : hits) graphics.push_back(hit.graphic);
    return graphics;
}

Graphic* EventSystem::Raycast(Vec2 position) const {
    const std::vector<Graphic*> hits = RaycastAll(position);
    return hits.empty() ? nullptr : hits.front();
}

GameObject* EventSystem::Target(Vec2 position) const {
    const Graphic* top = Raycast(position);
    if (top == nullptr || !CanvasGroup::Resolve(top->gameObject()).interactable) return nullptr;
    return &top->gameObject();
}

PointerEventData EventSystem::Data(const Press& press, Vec2 position, Vec2 delta) {
    return {position, press.pressPosition, delta, press.dragging, press.hit};
}

void EventSystem::PointerDown(Vec2 position) {
    // The earlier press ends as a full release at its last position, so it can still produce a
    // click.
    if (press_) PointerUp(press_->lastPosition);
    GameObject* hit = Target(position);
    // Each handler is searched for separately, so a press on one element may send its click to one
    // ancestor and its drag to another.
    press_ = Press{position,
                   position,
                   position,
                   false,
                   hit,
                   FindHandler<IPointerDownHandler>(hit),
                   FindHandler<IPointerUpHandler>(hit),
                   FindHandler<IPointerClickHandler>(hit),
                   FindHandler<IDragHandler>(hit)};
    const PointerEventData data = Data(*press_, position, {});
    Deliver<IPointerDownHandler>(press_->downHandler, "OnPointerDown",
                                 [&](IPointerDownHandler& handler) { handler.OnPointerDown(data); });
}

void EventSystem::PointerMove(Vec2 position) {
    if (!press_) return;
    press_->lastPosition = position;
    // Repeating a position sends no drag, so a release where the last drag ended adds no empty
    // one.
    if (!press_->dragHandler || position == press_->dragPosition) return;
    if (!press_->dragging) {
        // With the default threshold of 5, a move from (100, 100) to (103, 104) is exactly 5
        // pixels and begins the drag.
        if (math::Distance(Vec3(position, 0.0f), Vec3(press_->pressPosition, 0.0f)) < dragThreshold_) return;
        // Set before OnBeginDrag is delivered, so a handler that releases the pointer there still
        // gets OnEndDrag.
        press_->dragging = true;
        const PointerEventData begin = Data(*press_, position, position - press_->dragPosition);
        Deliver<IBeginDragHandler>(press_->dragHandler, "OnBeginDrag",
                                   [&](IBeginDragHandler& handler) { handler.OnBeginDrag(begin); });
        // A handler may have pressed anew or released.
        if (!press_ || !press_->dragging) return;
    }
    const PointerEventData data = Data(*press_, position, position - press_->dragPosition);
    // Updated before delivery, so a move made from inside OnDrag measures its delta from this
    // point.
    press_->dragPosition = position;
    Deliver<IDragHandler>(press_->dragHandler, "OnDrag",
                          [&](IDragHandler& handler) { handler.OnDrag(data); });
}

void EventSystem::PointerUp(Vec2 position) {
    if (!press_) return;
    PointerMove(position);
    if (!press_) return;
    // The press is moved out and cleared first, so handlers see the pointer as up and a press they
    // start is not wiped afterwards.
    const Press press = std::move(*press_);
    press_.reset();
    const PointerEventData data = Data(press, position, {});
    Release(press, data);
    if (press.dragging) return;
    // Pressing a button's label and releasing on its background still clicks, as both lead up to
    // the same handler. The target is looked up after OnPointerUp has run, so changes made there
    // count.
    if (press.clickHandler && press.clickHandler == FindHandler<IPointerClickHandler>(Target(position))) {
        Deliver<IPointerClickHandler>(press.clickHandler, "OnPointerClick",
                                      [&](IPointerClickHandler& handler) { handler.OnPointerClick(data); });
    }
}

void EventSystem::CancelPress() {
    if (!press_) return;
    const Press press = std::move(*press_);
    press_.reset();
    Release(press, Data(press, press.lastPosition, {}));
}

void EventSystem::Release(const Press& press, const PointerEventData& data) {
    Deliver<IPointerUpHandler>(press.upHandler, "OnPointerUp",
                               [&](IPointerUpHandler& handler) { handler.OnPointerUp(data); });
    if (press.dragging) {
        Deliver<IEndDragHandler>(press.dragHandler, "OnEndDrag",
                                 [&](IEndDragHandler& handler) { handler.OnEndDrag(data); });
    }
}

void EventSystem::Click(Vec2 position) {
    PointerDown(position);
    PointerUp(position);
}

void EventSystem::Drag(Vec2 from, Vec2 to, int steps) {
    const int count = std::max(steps, 1);
    PointerDown(from);
    for (int step = 1; step <= count; ++step) {
        // Four steps from x = 0 to 100 visit 25, 50, 75 and 100.
        const float t = static_cast<float>(step) / static_cast<float>(count);
        PointerMove(from + (to - from) * t);
    }
    PointerUp(to);
}

}  // namespace platform
