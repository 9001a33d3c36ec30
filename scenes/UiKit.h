#pragma once

#include "platform/core/Color.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

#include <string>

// The pieces the scene builders make their screens of: canvases, rectangles, labels and controls in
// canvas units of the reference resolution, from the centre of the parent.
namespace scenes::ui {

inline constexpr platform::Color kBackdrop{0.0f, 0.0f, 0.0f, 0.75f};
inline constexpr platform::Color kPanel{0.08f, 0.1f, 0.14f, 0.95f};
inline constexpr platform::Color kAccent{1.0f, 0.75f, 0.1f, 1.0f};
inline constexpr platform::Color kButton{0.2f, 0.45f, 0.9f, 1.0f};
inline constexpr platform::Vec2 kReferenceResolution{1920.0f, 1080.0f};

// A root overlay canvas on `root`, scaled from the reference resolution.
void AddCanvas(platform::GameObject& root, int sortingOrder,
               platform::Vec2 referenceResolution = kReferenceResolution);
// A rectangle under `parent`.
platform::GameObject& Element(platform::GameObject& parent, std::string name, platform::Vec2 position,
                              platform::Vec2 size);
// A rectangle filling its parent, in one colour.
platform::GameObject& Backdrop(platform::GameObject& parent, std::string name, platform::Color color);
// A panel of the given size in the panel colour.
platform::GameObject& Panel(platform::GameObject& parent, std::string name, platform::Vec2 position,
                            platform::Vec2 size);
platform::Text& Label(platform::GameObject& parent, std::string name, std::string text,
                      platform::Vec2 position, platform::Vec2 size, int fontSize,
                      platform::TextAlignment alignment = platform::TextAlignment::MiddleCenter);
// A coloured button with its caption as a child label "Text".
platform::Button& MakeButton(platform::GameObject& parent, std::string name, std::string caption,
                             platform::Vec2 position, platform::Vec2 size, platform::Color color = kButton);
// A switch with its caption beside it.
platform::Toggle& MakeToggle(platform::GameObject& parent, std::string name, std::string caption,
                             platform::Vec2 position);
// A horizontal slider over [minimum, maximum] with its caption above it.
platform::Slider& MakeSlider(platform::GameObject& parent, std::string name, std::string caption,
                             platform::Vec2 position, float minimum, float maximum);

}  // namespace scenes::ui
