/*
 * Decides anew on each update; without a showroom the index is -1, which hides the offer before
 * ownership is asked.
 */
#include "scenes/ShownUntilOwned.h"

#include "game/TZ_API.h"
#include "garage/TZ_MainMenuHandler.h"
#include "garage/TestDriveManager.h"

namespace scenes {

void ShownUntilOwned::Update() {
    const int car = showroom ? showroom->carIndex : -1;
    const bool lent = testDrives && testDrives->activeTestDrives.count(car) > 0;
    Show(car >= 0 && (lent || !game::TZ_API::OwnedVehicle(car)));
}

}  // namespace scenes
