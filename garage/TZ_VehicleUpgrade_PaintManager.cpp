/*
 * Hands one colour to each paint component on the car. Paint gathers the list anew before looping,
 * so it doesn't depend on an earlier Initialize.
 */
#include "garage/TZ_VehicleUpgrade_PaintManager.h"

#include "garage/CarParts.h"
#include "garage/TZ_VehicleUpgrade_Paint.h"

namespace game {

void TZ_VehicleUpgrade_PaintManager::Initialize() {
    // Without this, a second call would list the same components twice.
    paints.clear();
    for (TZ_VehicleUpgrade_Paint* paint :
         gameObject().GetComponentsInChildren<TZ_VehicleUpgrade_Paint>(true)) {
        paints.emplace_back(paint);
    }
}

void TZ_VehicleUpgrade_PaintManager::Paint(platform::Color color) {
    Initialize();
    for (const platform::Ref<TZ_VehicleUpgrade_Paint>& paint : paints) {
        if (paint) paint->UpdatePaint(color);
    }
}

}  // namespace game
