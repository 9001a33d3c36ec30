#pragma once

#include "platform/engine/Event.h"
#include "platform/ui/NotifyingValue.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/Selectable.h"

namespace platform {

// A value between a minimum and a maximum, dragged left to right across the slider's rectangle.
// The value is always inside the range (a maximum below the minimum counts as the minimum) and, with
// wholeNumbers, rounded to an integer (halves away from zero); a value that is not a number becomes the
// minimum. Changes are announced to onValueChanged like a toggle's, with the same re-entry rule
// (NotifyingValue); changing the range or wholeNumbers moves the value into the new range and announces that
// too.
class Slider final : public Selectable, public IPointerDownHandler, public IDragHandler {
  public:
    Slider() = default;

    float value() const { return value_.value(); }
    void SetValue(float value) { value_.Set(Constrain(value), name()); }
    void SetValueWithoutNotify(float value) { value_.SetWithoutNotify(Constrain(value)); }
    Event<float>& onValueChanged() { return value_.changed(); }

    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetMinValue(float minimum);
    void SetMaxValue(float maximum);
    void SetWholeNumbers(bool whole);

    // The value as a fraction of the range; 0 for an empty range.
    float normalizedValue() const;
    void SetNormalizedValue(float fraction);

    // A press or drag sets the value from the pointer's horizontal place in the slider's rectangle.
    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;

  private:
    float Constrain(float value) const;
    void SetFromPointer(const PointerEventData& data);

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    NotifyingValue<float> value_{0.0f};
};

}  // namespace platform
