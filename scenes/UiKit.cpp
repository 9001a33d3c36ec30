/*
 * Assembles UI objects from a few shared steps. Element creates the named, parented rectangle, and
 * the other helpers except AddCanvas start from it and add an image, text or control. They return
 * references to what they made, so callers can go on to bind or adjust it; behaviour on click or
 * change is left to them.
 */
#include "scenes/UiKit.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <utility>

namespace scenes::ui {

using platform::GameObject;
using platform::Vec2;

void AddCanvas(GameObject& root, int sortingOrder, Vec2 referenceResolution) {
    root.AddComponent<platform::RectTransform>();
    platform::Canvas& canvas = root.AddComponent<platform::Canvas>();
    canvas.SetSortingOrder(sortingOrder);
    canvas.SetScaleMode(platform::Canvas::ScaleMode::ScaleWithScreenSize);
    canvas.SetReferenceResolution(referenceResolution);
    // Halfway between 0 and 1, so width and height both count when the screen's shape differs from
    // the reference.
    canvas.SetMatchWidthOrHeight(0.5f);
}

// Parents the object before placing it, so position and size are set on a rectangle that already
// has its parent.
GameObject& Element(GameObject& parent, std::string name, Vec2 position, Vec2 size) {
    GameObject& object = GameObject::Create(std::move(name));
    object.transform().SetParent(&parent.transform(), false);
    platform::RectTransform& rect = object.AddComponent<platform::RectTransform>();
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return object;
}

GameObject& Backdrop(GameObject& parent, std::string name, platform::Color color) {
    GameObject& object = Element(parent, std::move(name), {}, {});
    // The stretch takes the place of the zero size passed above. The pointer needs no test because
    // Element has just added the component.
    object.GetComponent<platform::RectTransform>()->StretchToParent();
    object.AddComponent<platform::Image>().SetColor(color);
    return object;
}

GameObject& Panel(GameObject& parent, std::string name, Vec2 position, Vec2 size) {
    GameObject& object = Element(parent, std::move(name), position, size);
    object.AddComponent<platform::Image>().SetColor(kPanel);
    return object;
}

platform::Text& Label(GameObject& parent, std::string name, std::string text, Vec2 position, Vec2 size,
                      int fontSize, platform::TextAlignment alignment) {
    platform::Text& label = Element(parent, std::move(name), position, size).AddComponent<platform::Text>();
    label.SetText(std::move(text));
    label.SetFontSize(fontSize);
    label.SetAlignment(alignment);
    // Keeps the text from catching the pointer, so a click on a caption reaches the button behind
    // it.
    label.SetRaycastTarget(false);
    return label;
}

platform::Button& MakeButton(GameObject& parent, std::string name, std::string caption, Vec2 position,
                             Vec2 size, platform::Color color) {
    GameObject& object = Element(parent, std::move(name), position, size);
    object.AddComponent<platform::Image>().SetColor(color);
    platform::Button& button = object.AddComponent<platform::Button>();
    // The caption's rectangle is as large as the button and centred on it, so the text stays
    // centred at any button size.
    Label(object, "Text", std::move(caption), {}, size, 36);
    return button;
}

platform::Toggle& MakeToggle(GameObject& parent, std::string name, std::string caption, Vec2 position) {
    GameObject& object = Element(parent, std::move(name), position, {60.0f, 60.0f});
    object.AddComponent<platform::Image>().SetColor(kButton);
    platform::Toggle& toggle = object.AddComponent<platform::Toggle>();
    // Positions count from centres: the caption's left edge is at 190 - 150 = 40 and the box ends
    // at 30, which leaves a gap of 10.
    Label(object, "Caption", std::move(caption), {190.0f, 0.0f}, {300.0f, 60.0f}, 30,
          platform::TextAlignment::MiddleLeft);
    return toggle;
}

platform::Slider& MakeSlider(GameObject& parent, std::string name, std::string caption, Vec2 position,
                             float minimum, float maximum) {
    GameObject& object = Element(parent, std::move(name), position, {500.0f, 40.0f});
    object.AddComponent<platform::Image>().SetColor(kButton);
    platform::Slider& slider = object.AddComponent<platform::Slider>();
    slider.SetMinValue(minimum);
    slider.SetMaxValue(maximum);
    // The caption's lower edge is at 45 - 20 = 25, 5 above the slider's top edge at 20. Only the
    // range is set here; a starting value is up to the caller.
    Label(object, "Caption", std::move(caption), {0.0f, 45.0f}, {500.0f, 40.0f}, 28);
    return slider;
}

}  // namespace scenes::ui
