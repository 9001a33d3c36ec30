/*
 * Passes one colour on to each spoiler in the set, skipping empty references.
 */
#include "garage/TZ_VehicleUpgrade_SpoilerManager.h"

namespace game {

void TZ_VehicleUpgrade_SpoilerManager::Paint(platform::Color c) {
    for (const platform::Ref<TZ_VehicleUpgrade_Spoiler>& spoiler : parts()) {
        if (spoiler) spoiler->UpdatePaint(c);
    }
}

}  // namespace game
