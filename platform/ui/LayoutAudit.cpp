/*
 * Lists what is drawn on the overlay canvases, picks the controls and labels out of it, and turns
 * the problems found among them into messages. The Auditor constructor walks the object tree and
 * sorts the result into draw order. Run then gathers the elements, drops those under a modal, and
 * compares the rest with the screen, with each other and, for labels, with the colours behind
 * them. Elements refer to the sorted list by index, so that list must not change once gathering
 * has started. Rectangles are in screen pixels, after the Transforms have moved them.
 */
#include "platform/ui/LayoutAudit.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Contrast.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextFit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <unordered_set>

namespace platform {
namespace {

// Shared edges and rounding are no overlap.
constexpr float kTolerance = 0.5f;

// A graphic that contributes pixels: its alpha is above 0 and Area found a rectangle for it, so
// later steps can count on its RectTransform.
struct Drawn {
    const Graphic* graphic;
    int sortingOrder;
    std::size_t sequence;
    Rect rect;
    float alpha;
};

// A control or label under check. Its drawIndex is a position in the sorted list: graphics at
// greater positions can cover it, those at smaller ones lie behind it.
struct Element {
    const GameObject* object;
    std::size_t drawIndex;
    Rect rect;
    const Text* label = nullptr;  // null: a control
    FittedText fit;
};

// The render mode is asked of the root canvas, so a nested canvas counts as overlay when its root
// is one.
bool OnOverlayCanvas(const GameObject& object) {
    const Canvas* canvas = Canvas::Of(object);
    return canvas != nullptr && canvas->isActiveAndEnabled() &&
           canvas->rootCanvas().renderMode() == Canvas::RenderMode::ScreenSpaceOverlay;
}

// What the object shows: its rectangle on the screen, an image only as far as it is filled.
std::optional<Rect> Area(const Graphic& graphic) {
    const RectTransform* rect = graphic.GetComponent<RectTransform>();
    if (rect == nullptr) return std::nullopt;
    Rect area = rect->screenRect();
    // At a fill of 0.25 an image 200 pixels wide counts as its left 50; at 0 no width remains and
    // the size test drops it.
    if (const auto* image = dynamic_cast<const Image*>(&graphic))
        area.max.x = area.min.x + area.size().x * image->fillAmount();
    if (area.size().x <= kTolerance || area.size().y <= kTolerance) return std::nullopt;
    return rect->Shown(area);
}

// Depth first, an object's own graphics before those of its children, so that children land on
// top. An inactive object ends the walk, as nothing below it can be active in the hierarchy.
void Collect(const GameObject& object, std::vector<Drawn>& drawn) {
    if (!object.activeInHierarchy()) return;
    for (const auto& component : object.components()) {
        const auto* graphic = dynamic_cast<const Graphic*>(component.get());
        if (graphic == nullptr || !graphic->isActiveAndEnabled() || !OnOverlayCanvas(object)) continue;
        const float alpha = graphic->visibleAlpha();
        const std::optional<Rect> area = Area(*graphic);
        if (alpha > 0.0f && area)
            drawn.push_back({graphic, Canvas::Of(object)->sortingOrder(), drawn.size(), *area, alpha});
    }
    for (const Transform* child : object.transform().children()) Collect(child->gameObject(), drawn);
}

// A control takes presses: a selectable, or a component of its own taking the pointer down or clicks.
bool IsControl(const GameObject& object) {
    for (const auto& component : object.components()) {
        if (!component->isActiveAndEnabled()) continue;
        const Component* c = component.get();
        // The pointer interfaces do not derive from Component, so these casts look across the
        // whole object at run time.
        if (dynamic_cast<const Selectable*>(c) || dynamic_cast<const IPointerDownHandler*>(c) ||
            dynamic_cast<const IPointerClickHandler*>(c))
            return true;
    }
    return false;
}

// An object counts as being at itself, so equal arguments give true.
bool AtOrBelow(const GameObject& object, const GameObject& ancestor) {
    for (const Transform* node = &object.transform(); node != nullptr; node = node->parent())
        if (&node->gameObject() == &ancestor) return true;
    return false;
}

// True along one line of descent, in either direction. Siblings are not related, so two captions
// of the same button can still be reported as overlapping.
bool Related(const GameObject& a, const GameObject& b) {
    return AtOrBelow(a, b) || AtOrBelow(b, a);
}

// Rectangles lying apart give a negative size and so none as well. Spans of 0 to 100 and 99.6 to
// 200 share 0.4 pixels, within the tolerance, and count as apart.
std::optional<Rect> Intersection(Rect a, Rect b) {
    const Rect overlap{{std::max(a.min.x, b.min.x), std::max(a.min.y, b.min.y)},
                       {std::min(a.max.x, b.max.x), std::min(a.max.y, b.max.y)}};
    if (overlap.size().x <= kTolerance || overlap.size().y <= kTolerance) return std::nullopt;
    return overlap;
}

// Here the tolerance favours containment: an inner edge up to half a pixel outside still passes.
bool Contains(Rect outer, Rect inner) {
    return inner.min.x >= outer.min.x - kTolerance && inner.min.y >= outer.min.y - kTolerance &&
           inner.max.x <= outer.max.x + kTolerance && inner.max.y <= outer.max.y + kTolerance;
}

// Blends as the window does: straight alpha over what is there.
Color Over(Color below, Color above, float alpha) {
    // With 0.2 below, 1.0 above and an alpha of 0.5, a channel becomes 0.6.
    return {below.r + (above.r - below.r) * alpha, below.g + (above.g - below.g) * alpha,
            below.b + (above.b - below.b) * alpha, 1.0f};
}

bool InsideDisabledButton(const GameObject& object) {
    const Button* button = object.GetComponentInParent<Button>();
    return button != nullptr && !button->IsInteractable();
}

std::string Describe(const Element& element) {
    std::string text = "'" + LayoutAudit::PathOf(*element.object) + "'";
    if (element.label != nullptr) text += " \"" + element.label->text() + "\"";
    return text;
}

std::string Pixels(Rect rect) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "(%.0f,%.0f)-(%.0f,%.0f)", rect.min.x, rect.min.y, rect.max.x,
                  rect.max.y);
    return buffer;
}

// The state of one check. The constructor takes the snapshot and Run uses it up, moving the faults
// out, so an instance serves a single Run.
class Auditor {
  public:
    explicit Auditor(Font& font) : font_(font) {
        // Only roots start a walk; Collect reaches the other objects through their parents, so
        // none is listed twice.
        for (const auto& object : Engine::Current().Objects())
            if (object != nullptr && object->transform().parent() == nullptr) Collect(*object, drawn_);
        // The sort must be stable: graphics of equal sorting order keep the tree order, which
        // decides what covers what.
        std::stable_sort(drawn_.begin(), drawn_.end(),
                         [](const Drawn& a, const Drawn& b) { return a.sortingOrder < b.sortingOrder; });
        screen_ = {{}, Screen::Current().size()};
    }

    std::vector<LayoutFault> Run() {
        Gather();
        // These pointers into elements_ hold because Gather has finished adding to it.
        // HiddenByModal also records faults, so it is called once per element; one that it hides
        // takes no part in the checks below.
        std::vector<const Element*> shown;
        for (const Element& element : elements_)
            if (!HiddenByModal(element)) shown.push_back(&element);
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const Element& element = *shown[i];
            if (!Contains(screen_, element.rect))
                Fault(LayoutFault::Kind::OffScreen, Describe(element) + " at " + Pixels(element.rect));
            // Starting after i meets each pair once.
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                const Element& other = *shown[j];
                if (Related(*element.object, *other.object)) continue;
                if (const auto overlap = Intersection(element.rect, other.rect))
                    Fault(LayoutFault::Kind::Overlap,
                          Describe(element) + " and " + Describe(other) + " share " + Pixels(*overlap));
            }
            if (element.label != nullptr) CheckLabel(element);
        }
        return std::move(faults_);
    }

  private:
    void Gather() {
        for (std::size_t index = 0; index < drawn_.size(); ++index) {
            const Graphic& graphic = *drawn_[index].graphic;
            const GameObject& object = graphic.gameObject();
            // Text is tested first, so a Text on an object that also takes presses is measured as
            // a label.
            if (const auto* label = dynamic_cast<const Text*>(&graphic)) {
                if (label->text().empty()) continue;
                Element element{&object, index, {}, label, FitLabel(font_, *label)};
                const RectTransform& rect = *label->GetComponent<RectTransform>();
                // A label occupies the rectangle of its fitted text, not of its layout, so wide
                // labels whose words stay apart do not overlap.
                element.rect = rect.Shown(PlaceText(rect.screenRect(), element.fit.size, label->alignment()));
                // Keeps only elements that reach onto the screen; HiddenByModal relies on this
                // when it dereferences the intersection with screen_.
                if (element.fit.size.x > 0.0f && Intersection(element.rect, screen_))
                    elements_.push_back(std::move(element));
            } else if (IsControl(object) && !controls_.contains(&object)) {
                // An object may carry several graphics. The set enters it once, with the index of
                // the first one drawn.
                controls_.insert(&object);
                // The full rectangle, not the drawn one: a partly filled image still occupies its
                // whole width as a control.
                const Rect area = object.GetComponent<RectTransform>()->shownScreenRect();
                if (Intersection(area, screen_)) elements_.push_back({&object, index, area, nullptr, {}});
            }
        }
    }

    // Covered whole by a later surface that takes the presses meant for it: a modal over it. Covered
    // otherwise: a fault.
    bool HiddenByModal(const Element& element) {
        for (std::size_t index = element.drawIndex + 1; index < drawn_.size(); ++index) {
            const Drawn& surface = drawn_[index];
            const GameObject& object = surface.graphic->gameObject();
            // Labels and controls on top are left to the pair test in Run, and graphics at or
            // below the element belong to it. A dimmer of alpha 0.4 stays under kOpaque and covers
            // nothing here.
            if (surface.alpha < LayoutAudit::kOpaque ||
                dynamic_cast<const Text*>(surface.graphic) != nullptr || IsControl(object) ||
                AtOrBelow(object, *element.object))
                continue;
            // Only the part on the screen has to be covered, so a screen-sized panel also hides an
            // element that sticks out past the edge.
            if (surface.graphic->raycastTarget() &&
                Contains(surface.rect, *Intersection(element.rect, screen_)))
                return true;
            if (const auto overlap = Intersection(surface.rect, element.rect))
                Fault(LayoutFault::Kind::Covered, Describe(element) + " under '" +
                                                      LayoutAudit::PathOf(object) + "' at " +
                                                      Pixels(*overlap));
        }
        return false;
    }

    void CheckLabel(const Element& element) {
        const Text& label = *element.label;
        if (!element.fit.fits || element.fit.pixelSize < LayoutAudit::kMinimumPixelSize) {
            Fault(LayoutFault::Kind::Overflow,
                  Describe(element) + " at " + std::to_string(element.fit.pixelSize) + " px in " +
                      Pixels(label.GetComponent<RectTransform>()->screenRect()) +
                      (element.fit.fits ? " (too small to read)" : " (does not fit)"));
        }
        // Captions of disabled buttons skip the contrast test only; the size test above has
        // already run for them.
        if (InsideDisabledButton(*element.object)) return;
        float worst = 1e9f;
        Color worstBehind{};
        // Samples the centres of a three by three grid over the text: a label of 60 by 12 pixels
        // is tried at x 10, 30 and 50 and at y 2, 6 and 10.
        for (const float fx : {1.0f / 6.0f, 0.5f, 5.0f / 6.0f}) {
            for (const float fy : {1.0f / 6.0f, 0.5f, 5.0f / 6.0f}) {
                const Vec2 point = element.rect.min + element.rect.size() * Vec2{fx, fy};
                // The 3D view shows through wherever the canvases are not opaque: try its extremes.
                for (const Color view : {Color::Black(), Color::White()}) {
                    // Repaints the point from back to front with the surfaces drawn before the
                    // label, leaving out other texts. A surface of alpha 1 replaces all beneath
                    // it, after which both views give the same result.
                    Color behind = view;
                    for (std::size_t index = 0; index < element.drawIndex; ++index) {
                        const Drawn& below = drawn_[index];
                        if (dynamic_cast<const Text*>(below.graphic) == nullptr && below.rect.Contains(point))
                            behind = Over(behind, below.graphic->color(), below.alpha);
                    }
                    // Translucent text is judged as it appears: black at alpha 0.5 on white
                    // becomes a grey of 0.5, which lowers the ratio.
                    const Color text = Over(behind, label.color(), label.visibleAlpha());
                    const float ratio = ContrastRatio(text, behind);
                    // The worst sample decides, so a single unreadable spot is enough for a fault.
                    if (ratio < worst) {
                        worst = ratio;
                        worstBehind = behind;
                    }
                }
            }
        }
        if (worst < LayoutAudit::kMinimumContrast) {
            char buffer[160];
            std::snprintf(buffer, sizeof buffer, " contrasts %.2f:1 with (%.2f, %.2f, %.2f) behind it", worst,
                          worstBehind.r, worstBehind.g, worstBehind.b);
            Fault(LayoutFault::Kind::Contrast, Describe(element) + buffer);
        }
    }

    void Fault(LayoutFault::Kind kind, std::string message) { faults_.push_back({kind, std::move(message)}); }

    Font& font_;
    std::vector<Drawn> drawn_;
    std::vector<Element> elements_;
    std::unordered_set<const GameObject*> controls_;
    Rect screen_;
    std::vector<LayoutFault> faults_;
};

}  // namespace

const char* ToString(LayoutFault::Kind kind) {
    // Without a default case, a compiler that warns about unhandled enumerators can point out a
    // new Kind; a value outside the enumeration ends at the "?" below.
    switch (kind) {
        case LayoutFault::Kind::Overlap:
            return "overlap";
        case LayoutFault::Kind::Covered:
            return "covered";
        case LayoutFault::Kind::Overflow:
            return "overflow";
        case LayoutFault::Kind::Contrast:
            return "contrast";
        case LayoutFault::Kind::OffScreen:
            return "off screen";
    }
    return "?";
}

std::vector<LayoutFault> LayoutAudit::Check() const {
    return Auditor(font_).Run();
}

std::string LayoutAudit::PathOf(const GameObject& object) {
    std::string path = object.name();
    // Prepends one ancestor at a time. Siblings of the same name get equal paths, so a path is fit
    // for messages but not as a key.
    for (const Transform* node = object.transform().parent(); node != nullptr; node = node->parent())
        path = node->gameObject().name() + "/" + path;
    return path;
}

}  // namespace platform
