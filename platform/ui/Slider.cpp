/*
 * Keeps a slider's value inside its range and turns a press or drag into a value. Pointer input
 * ends in SetNormalizedValue, which maps a fraction onto the range and hands it to SetValue, where
 * Constrain applies the range rules before anything is stored. The range setters store the new
 * bound first and then set the current value again, which is what moves it into the new range.
 */
#include "platform/ui/Slider.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace platform {

void Slider::SetMinValue(float minimum) {
    minValue_ = minimum;
    SetValue(value());
}

void Slider::SetMaxValue(float maximum) {
    maxValue_ = maximum;
    SetValue(value());
}

void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    SetValue(value());
}

float Slider::normalizedValue() const {
    const float span = std::max(maxValue_, minValue_) - minValue_;
    return span > 0.0f ? (value() - minValue_) / span : 0.0f;
}

void Slider::SetNormalizedValue(float fraction) {
    const float span = std::max(maxValue_, minValue_) - minValue_;
    SetValue(minValue_ + span * std::clamp(fraction, 0.0f, 1.0f));
}

void Slider::OnPointerDown(const PointerEventData& data) {
    SetFromPointer(data);
}

void Slider::OnDrag(const PointerEventData& data) {
    SetFromPointer(data);
}

float Slider::Constrain(float value) const {
    // A NaN has to be caught here, because every comparison with it is false and std::clamp would
    // pass it through.
    if (std::isnan(value)) return minValue_;
    float constrained = std::clamp(value, minValue_, std::max(maxValue_, minValue_));
    if (wholeNumbers_) constrained = std::round(constrained);
    return constrained;
}

void Slider::SetFromPointer(const PointerEventData& data) {
    const RectTransform* rect = GetComponent<RectTransform>();
    if (!IsInteractable() || rect == nullptr) return;
    // The pointer on the track as laid out, wherever the track shows.
    const std::optional<Affine2> unplace = rect->screenPlacement().Inverse();
    if (!unplace) return;
    const Rect area = rect->screenRect();
    const float width = area.size().x;
    // A track from 100 to 300 pressed at 150 gives 0.25; places beyond the ends are clamped by
    // SetNormalizedValue.
    if (width > 0.0f) SetNormalizedValue(((*unplace)(data.position).x - area.min.x) / width);
}

}  // namespace platform
