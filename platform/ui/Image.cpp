/*
 * Limits the gauge fill and finds the nearest image, with inactive objects included in the search.
 */
#include "platform/ui/Image.h"

#include "platform/engine/GameObject.h"

#include <algorithm>

namespace platform {

void Image::SetFillAmount(float amount) {
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

Image* Image::NearestAtOrAbove(const GameObject& object) {
    return object.GetComponentInParent<Image>(true);
}

}  // namespace platform
