/*
 * Builds UI pieces by layering small functions: Element makes a placed rectangle, and the panels,
 * icons, labels and controls add their components to one. Later children are meant to lie over
 * earlier ones, so the order of creation matters wherever pieces overlap. Pointer input is settled
 * here too: labels and icons let presses through, so that a control's own picture receives them.
 */
#include "scenes/UiKit.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/Contrast.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <utility>

namespace scenes::ui {

using platform::GameObject;
using platform::Vec2;

namespace {

// Room between a caption and its button's edges, and the caption's size for the button's height.
constexpr float kCaptionMargin = 16.0f;
// A button 80 high gets 33.6, cut to 33. Heights below about 57 stay at 24 and those above about
// 95 at 40.
int CaptionSize(Vec2 button) {
    return static_cast<int>(std::clamp(button.y * 0.42f, 24.0f, 40.0f));
}

}  // namespace

// A tie goes to the light ink. The blue kButton gets the light one, the yellow kAccent the dark
// one.
platform::Color InkOn(platform::Color background) {
    return platform::ContrastRatio(kText, background) >= platform::ContrastRatio(kInk, background) ? kText
                                                                                                   : kInk;
}

// On a 2400 x 1080 screen the default reference area keeps its scale of 1 and leaves 240 units
// free on each side.
void AddCanvas(GameObject& root, int sortingOrder, Vec2 referenceResolution) {
    root.AddComponent<platform::RectTransform>();
    platform::Canvas& canvas = root.AddComponent<platform::Canvas>();
    canvas.SetSortingOrder(sortingOrder);
    canvas.SetScaleMode(platform::Canvas::ScaleMode::ScaleWithScreenSize);
    canvas.SetReferenceResolution(referenceResolution);
    // The layouts are written for the reference area: on a screen of another shape (a long phone, a
    // tablet, a window of any size) all of it stays on the screen, the room to spare at its sides.
    canvas.SetScreenMatchMode(platform::Canvas::ScreenMatchMode::Expand);
}

// Every other piece here is built on this one, so they can all count on a RectTransform being
// present.
GameObject& Element(GameObject& parent, std::string name, Vec2 position, Vec2 size) {
    GameObject& object = GameObject::Create(std::move(name));
    object.transform().SetParent(&parent.transform(), false);
    platform::RectTransform& rect = object.AddComponent<platform::RectTransform>();
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return object;
}

GameObject& Layer(GameObject& parent, std::string name) {
    // The empty position and size are only placeholders, replaced by the stretch on the next line.
    GameObject& object = Element(parent, std::move(name), {}, {});
    object.GetComponent<platform::RectTransform>()->StretchToParent();
    return object;
}

GameObject& Backdrop(GameObject& parent, std::string name, platform::Color color) {
    GameObject& object = Layer(parent, std::move(name));
    object.AddComponent<platform::Image>().SetColor(color);
    return object;
}

GameObject& Panel(GameObject& parent, std::string name, Vec2 position, Vec2 size) {
    GameObject& object = Element(parent, std::move(name), position, size);
    object.AddComponent<platform::Image>().SetColor(kPanel);
    return object;
}

platform::Image& Icon(GameObject& parent, std::string name, std::string sprite, Vec2 position, Vec2 size) {
    platform::Image& icon = Element(parent, std::move(name), position, size).AddComponent<platform::Image>();
    icon.SetSpriteName(std::move(sprite));
    icon.SetRaycastTarget(false);
    return icon;
}

platform::Text& Label(GameObject& parent, std::string name, std::string text, Vec2 position, Vec2 size,
                      int fontSize, platform::TextAlignment alignment) {
    platform::Text& label = Element(parent, std::move(name), position, size).AddComponent<platform::Text>();
    label.SetText(std::move(text));
    label.SetFontSize(fontSize);
    label.SetAlignment(alignment);
    label.SetColor(kText);
    label.SetRaycastTarget(false);
    return label;
}

platform::Text& PlateLabel(GameObject& parent, std::string name, std::string text, Vec2 position, Vec2 size,
                           int fontSize, platform::TextAlignment alignment) {
    // The plate is made first so that the label lies over it, and while `name` still holds its
    // text, which is moved away below. Plate and label are siblings: moving or hiding one leaves
    // the other as it was.
    GameObject& plate = Element(parent, name + "Plate", position, size);
    platform::Image& image = plate.AddComponent<platform::Image>();
    image.SetColor(kPlate);
    image.SetRaycastTarget(false);
    // Taking 16 off the width leaves 8 units of plate on either side of the text.
    return Label(parent, std::move(name), std::move(text), position, size - Vec2{kCaptionMargin, 0.0f},
                 fontSize, alignment);
}

// Returns the layer and not the panel, so content is placed from the layer's centre even when the
// panel sits off it.
GameObject& Modal(GameObject& parent, std::string name, Vec2 panelPosition, Vec2 panelSize) {
    GameObject& layer = Layer(parent, std::move(name));
    Backdrop(layer, "Backdrop", kBackdrop);
    GameObject& panel = Panel(layer, "Panel", panelPosition, panelSize);
    // Presses on the panel fall through to the backdrop behind it, which keeps its raycast target
    // and stops them there.
    panel.GetComponent<platform::Image>()->SetRaycastTarget(false);
    return layer;
}

platform::Button& MakeButton(GameObject& parent, std::string name, std::string caption, Vec2 position,
                             Vec2 size, platform::Color color) {
    GameObject& object = Element(parent, std::move(name), position, size);
    object.AddComponent<platform::Image>().SetColor(color);
    platform::Button& button = object.AddComponent<platform::Button>();
    // The child's name is a contract with AddButtonIcon, which looks it up. Label first applies
    // the light ink, and SetColor then replaces it to suit the button; a later change of the
    // button's colour doesn't choose the ink again.
    Label(object, "Text", std::move(caption), {}, size - Vec2{kCaptionMargin, kCaptionMargin * 0.5f},
          CaptionSize(size))
        .SetColor(InkOn(color));
    return button;
}

// On a 300 x 80 button the icon is 57.6 wide and spans x -142 to -84.4. The caption gets 300 - 16
// - 57.6 - 8 = 218.4 and spans -76.4 to 142, which leaves a gap of 8 between them. The button must
// be wider than the icon plus 24, or no room is left for the caption. Without a "Text" child only
// the icon is added.
platform::Image& AddButtonIcon(platform::Button& button, std::string sprite) {
    auto& rect = *button.GetComponent<platform::RectTransform>();
    const Vec2 size = rect.sizeDelta();
    const float side = size.y * 0.72f;
    const float left = -size.x * 0.5f + kCaptionMargin * 0.5f;
    platform::Image& icon =
        Icon(button.gameObject(), "Icon", std::move(sprite), {left + side * 0.5f, 0.0f}, {side, side});
    if (platform::Transform* caption = button.transform().Find("Text")) {
        auto& captionRect = *caption->gameObject().GetComponent<platform::RectTransform>();
        const float room = size.x - kCaptionMargin - side - kCaptionMargin * 0.5f;
        captionRect.SetSizeDelta({room, captionRect.sizeDelta().y});
        captionRect.SetAnchoredPosition({size.x * 0.5f - kCaptionMargin * 0.5f - room * 0.5f, 0.0f});
    }
    return icon;
}

platform::Toggle& MakeToggle(GameObject& parent, std::string name, std::string caption, Vec2 position) {
    GameObject& object = Element(parent, std::move(name), position, {60.0f, 60.0f});
    object.AddComponent<platform::Image>().SetColor(kButton);
    platform::Toggle& toggle = object.AddComponent<platform::Toggle>();
    // Centred at 190 and 300 wide, the caption starts at x 40, 10 units right of the box's edge at
    // 30. It takes no pointer, so the box alone is the area to press.
    Label(object, "Caption", std::move(caption), {190.0f, 0.0f}, {300.0f, 60.0f}, 30,
          platform::TextAlignment::MiddleLeft);
    return toggle;
}

platform::Slider& MakeSlider(GameObject& parent, std::string name, std::string caption, Vec2 position,
                             float minimum, float maximum, Vec2 size) {
    GameObject& object = Element(parent, std::move(name), position, size);
    object.AddComponent<platform::Image>().SetColor(kButton);
    platform::Slider& slider = object.AddComponent<platform::Slider>();
    slider.SetMinValue(minimum);
    slider.SetMaxValue(maximum);
    // With the default height of 40 the caption's centre is at 45 and its lower edge at 25, 5
    // units above the slider.
    Label(object, "Caption", std::move(caption), {0.0f, size.y * 0.5f + 25.0f}, {size.x, 40.0f}, 28);
    return slider;
}

void ShowAsGauge(platform::Slider& slider) {
    slider.SetInteractable(true);
    // A slider may have no target graphic. The caption needs no such step, as Label has already
    // turned its raycast target off.
    if (platform::Graphic* picture = slider.targetGraphic()) picture->SetRaycastTarget(false);
}

}  // namespace scenes::ui
