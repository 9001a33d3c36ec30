/*
 * Maps a neon index to the name of its colour's preference key and sets that key to 1 when the
 * neon is chosen.
 */
#include "garage/TZ_VehicleUpgrade_NeonManager.h"

namespace game {

const std::string* TZ_VehicleUpgrade_NeonManager::ColorName(int index) const {
    switch (index) {
        case 0:
            return &red;
        case 1:
            return &green;
        case 2:
            return &blue;
        case 3:
            return &yellow;
        case 4:
            return &orange;
        case 5:
            return &white;
        default:
            return nullptr;
    }
}

void TZ_VehicleUpgrade_NeonManager::Chosen(int index) {
    // An index without a colour, such as 6 or -1, marks nothing.
    if (const std::string* name = ColorName(index))
        platform::Preferences().SetInt(CarParts::CarKey(*this, *name), 1);
}

}  // namespace game
