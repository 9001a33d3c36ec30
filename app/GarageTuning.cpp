#include "app/GarageTuning.h"

#include "game/TZ_PlayerCars.h"
#include "garage/TZ_ModApplier.h"
#include "garage/TZ_VehicleUpgrade_Engine.h"
#include "garage/TZ_VehicleUpgrade_Speed.h"
#include "garage/TZ_VehicleUpgrade_UpgradeManager.h"
#include "platform/engine/World.h"

namespace app {

void RaiseSelectedCarUpgrades(const RunOptions& options) {
    if (!options.engineLevel && !options.speedLevel) return;
    const game::TZ_PlayerCars* catalogue = game::TZ_PlayerCars::Instance();
    if (catalogue == nullptr || catalogue->cars.empty()) return;
    // The session races car 0 for an index outside the catalogue, so that is the car to tune.
    const int index = platform::Preferences().GetInt("SelectedPlayerCarIndex", 0);
    const bool known = index >= 0 && index < static_cast<int>(catalogue->cars.size());
    const platform::GameObject* model =
        catalogue->cars[known ? static_cast<std::size_t>(index) : 0].playerCar.Get();
    if (model == nullptr) return;

    // The car goes again before its first frame, so it draws no wheel: the run's random draws stay those
    // of an untuned run on the same seed.
    platform::GameObject& car = platform::Instantiate(*model);
    game::TZ_ModApplier* applier = car.GetComponent<game::TZ_ModApplier>();
    game::TZ_VehicleUpgrade_UpgradeManager* upgrades = applier ? applier->upgradeManager() : nullptr;
    const auto* engine = car.GetComponentInChildren<game::TZ_VehicleUpgrade_Engine>();
    const auto* speed = car.GetComponentInChildren<game::TZ_VehicleUpgrade_Speed>();
    if (upgrades != nullptr && engine != nullptr && options.engineLevel) {
        for (int level = engine->engineLevel(); level < *options.engineLevel; ++level)
            upgrades->UpgradeEngine();
    }
    if (upgrades != nullptr && speed != nullptr && options.speedLevel) {
        for (int level = speed->speedLevel(); level < *options.speedLevel; ++level) upgrades->UpgradeSpeed();
    }
    car.SetActive(false);
    platform::Destroy(car);
}

}  // namespace app
