/*
 * Multiplied out on each call, so a group's fade needs no update here.
 */
#include "platform/ui/Graphic.h"

#include "platform/ui/CanvasGroup.h"

namespace platform {

float Graphic::visibleAlpha() const {
    return color_.a * CanvasGroup::Resolve(gameObject()).alpha;
}

}  // namespace platform
