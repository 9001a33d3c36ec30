#include "rewards/ShowroomTestDrive.h"

#include "game/ITestDrives.h"
#include "game/Seam.h"
#include "game/TZ_API.h"
#include "platform/engine/Transform.h"

namespace game {

namespace {

platform::GameObject* ChildOf(const platform::GameObject& parent, std::string_view name) {
    platform::Transform* child = parent.transform().Find(name);
    return child != nullptr ? &child->gameObject() : nullptr;
}

}  // namespace

ShowroomTestDrive ShowroomTestDrive::Find(std::string_view buttonName) {
    ShowroomTestDrive found;
    found.canvas = platform::GameObject::Find("TZ_MainMenuCanvas");
    if (found.canvas == nullptr) return found;
    found.handler = platform::GameObject::Find("TZ_MainMenu Handler");
    found.button = ChildOf(*found.canvas, buttonName);
    found.modSelection = ChildOf(*found.canvas, "Mod Selection");
    return found;
}

IShowroom* ShowroomTestDrive::Showroom() const {
    return handler != nullptr ? handler->GetComponent<IShowroom>() : nullptr;
}

void ShowroomTestDrive::Grant(IShowroom& showroom, int index) const {
    // An owned car, bought or already lent, is left as it is: a timed drive would lock a bought car
    // again, and unlocking a lent one would make it the player's for good.
    const bool lent = !TZ_API::OwnedVehicle(index);
    if (lent) {
        TZ_API::UnlockVehice(index);
        if (ITestDrives* testDrives = FindSeam<ITestDrives>()) testDrives->AddTestDrive(index, kMinutes);
    }
    if (index != showroom.DisplayedCarIndex()) return;
    // The car on display is the player's now: shown again, its car selection offers play, not its price.
    if (lent) showroom.SpawnCar();
    showroom.EnableMenu(modSelection);
}

}  // namespace game
