#pragma once

#include "platform/core/Color.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

#include <string>

// The pieces the scene builders make their screens of: canvases, rectangles, labels and controls in
// canvas units of the reference resolution, from the centre of the parent. Every label reads against
// what it stands on (a contrast of 4.5:1 at least): captions take the light or the dark ink, whichever
// stands out from their button, and labels over the 3D view stand on a plate.
namespace scenes::ui {

inline constexpr platform::Color kBackdrop{0.0f, 0.0f, 0.0f, 0.75f};
inline constexpr platform::Color kPanel{0.08f, 0.1f, 0.14f, 0.95f};
// Behind labels that would otherwise stand on the 3D view.
inline constexpr platform::Color kPlate{0.03f, 0.04f, 0.07f, 0.8f};
inline constexpr platform::Color kAccent{1.0f, 0.75f, 0.1f, 1.0f};
inline constexpr platform::Color kButton{0.1f, 0.32f, 0.75f, 1.0f};
// The light and the dark ink of labels.
inline constexpr platform::Color kText = platform::Color::White();
inline constexpr platform::Color kInk{0.06f, 0.07f, 0.1f, 1.0f};
inline constexpr platform::Vec2 kReferenceResolution{1920.0f, 1080.0f};
// The main menu's top bar: its buttons' height and centre line.
inline constexpr float kTopBarY = 480.0f;
inline constexpr float kTopBarHeight = 80.0f;
// The main menu's canvases, bottom to top: the menus (0), the privacy screen, the popups.
inline constexpr int kPrivacySortingOrder = 5;
inline constexpr int kPopupSortingOrder = 10;

// The ink that stands out more from `background`.
platform::Color InkOn(platform::Color background);

// A root overlay canvas on `root`, scaled from the reference resolution so that the whole reference
// area is on the screen.
void AddCanvas(platform::GameObject& root, int sortingOrder,
               platform::Vec2 referenceResolution = kReferenceResolution);
// A rectangle under `parent`.
platform::GameObject& Element(platform::GameObject& parent, std::string name, platform::Vec2 position,
                              platform::Vec2 size);
// A rectangle filling its parent, with no picture.
platform::GameObject& Layer(platform::GameObject& parent, std::string name);
// A rectangle filling its parent, in one colour.
platform::GameObject& Backdrop(platform::GameObject& parent, std::string name, platform::Color color);
// A panel of the given size in the panel colour.
platform::GameObject& Panel(platform::GameObject& parent, std::string name, platform::Vec2 position,
                            platform::Vec2 size);
// A picture of the game's icon set (scenes/GameIcons.h) that takes no pointer.
platform::Image& Icon(platform::GameObject& parent, std::string name, std::string sprite,
                      platform::Vec2 position, platform::Vec2 size);
// Puts an icon ("Icon") at the left end of a button made by MakeButton; its caption keeps to the room
// right of it.
platform::Image& AddButtonIcon(platform::Button& button, std::string sprite);
// A label in the light ink; it wraps and shrinks to fit its rectangle.
platform::Text& Label(platform::GameObject& parent, std::string name, std::string text,
                      platform::Vec2 position, platform::Vec2 size, int fontSize,
                      platform::TextAlignment alignment = platform::TextAlignment::MiddleCenter);
// A label on a plate of its own size ("<name>Plate", just before it), for labels over the 3D view.
platform::Text& PlateLabel(platform::GameObject& parent, std::string name, std::string text,
                           platform::Vec2 position, platform::Vec2 size, int fontSize,
                           platform::TextAlignment alignment = platform::TextAlignment::MiddleCenter);
// A modal layer filling its parent: a dimming backdrop that takes every press meant for what lies
// below, and a panel of the given size; the layer's content goes on the layer, over the panel.
platform::GameObject& Modal(platform::GameObject& parent, std::string name, platform::Vec2 panelPosition,
                            platform::Vec2 panelSize);
// A coloured button with its caption as a child label "Text" in the ink that reads on the colour.
platform::Button& MakeButton(platform::GameObject& parent, std::string name, std::string caption,
                             platform::Vec2 position, platform::Vec2 size, platform::Color color = kButton);
// A switch with its caption beside it.
platform::Toggle& MakeToggle(platform::GameObject& parent, std::string name, std::string caption,
                             platform::Vec2 position);
// A horizontal slider over [minimum, maximum] with its caption above it.
platform::Slider& MakeSlider(platform::GameObject& parent, std::string name, std::string caption,
                             platform::Vec2 position, float minimum, float maximum,
                             platform::Vec2 size = {500.0f, 40.0f});
// Makes a slider a gauge that the game fills and the player only reads: it stays interactable, so it
// is drawn in its own colours and not in the greyed look of a control that is switched off, and its
// picture takes no pointer, so no press or drag moves it.
void ShowAsGauge(platform::Slider& slider);

}  // namespace scenes::ui
