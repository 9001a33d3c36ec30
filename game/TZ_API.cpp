/*
 * Keeps coins, car ownership and high scores directly in the preference store. Both coin changes
 * go through StoreBalance, which writes the balance and then raises the change event. The calls
 * that take a car index get their key from OwnedKey, which also rejects an index outside the
 * catalogue. Unlocking also ends the car's test drive.
 */
#include "game/TZ_API.h"

#include "game/ITestDrives.h"
#include "game/Seam.h"
#include "game/TZ_PlayerCars.h"
#include "game/TestDriveDictWrapper.h"
#include "platform/core/Log.h"
#include "platform/core/Saturate.h"
#include "platform/engine/World.h"

#include <cstdint>
#include <optional>
#include <string>

namespace game {

namespace {

void StoreBalance(std::int64_t balance) {
    // The sum arrives in 64 bits and is clamped here: 2,147,483,000 plus 1,000 is stored as
    // 2,147,483,647. The write precedes the event, so a subscriber that calls GetCurrency sees the
    // new balance.
    platform::Preferences().SetInt(TZ_API::kCurrencyKey, platform::Saturate<int>(balance));
    platform::Event<>& changed = TZ_API::OnPlayerCoinsChanged();
    if (changed.HasSubscribers()) changed.Raise();
}

std::optional<std::string> OwnedKey(int index, const char* operation) {
    const TZ_PlayerCars* catalogue = TZ_PlayerCars::Instance();
    if (catalogue == nullptr || index < 0 || index >= static_cast<int>(catalogue->cars.size())) {
        platform::Log::Error("TZ_API.{}: no catalogue car {}", operation, index);
        return std::nullopt;
    }
    return catalogue->cars[static_cast<std::size_t>(index)].ModelName() + "Owned";
}

}  // namespace

int TZ_API::GetCurrency() {
    return platform::Preferences().GetInt(kCurrencyKey, 0);
}

void TZ_API::AddCurrency(int amount) {
    StoreBalance(static_cast<std::int64_t>(GetCurrency()) + amount);
}

void TZ_API::ConsumeCurrency(int amount) {
    // Widening before the subtraction keeps the step itself from overflowing, even for the lowest
    // int amount.
    StoreBalance(static_cast<std::int64_t>(GetCurrency()) - amount);
}

void TZ_API::UnlockVehice(int index) {
    const auto key = OwnedKey(index, "UnlockVehice");
    if (!key) return;
    platform::Preferences().SetInt(*key, 1);
    // Otherwise the drive's end would lock the car again: the garage ends it when open, else the record.
    if (ITestDrives* testDrives = FindSeam<ITestDrives>()) {
        testDrives->EndTestDrive(index);
    } else {
        // A car that is not lent is no error here: RemoveStored returns false and writes nothing.
        TestDriveDictWrapper::RemoveStored(index);
    }
}

void TZ_API::LockVehice(int index) {
    // The key is deleted, not set to 0, because ownership is tested by the key's presence and not
    // by its value.
    if (const auto key = OwnedKey(index, "LockVehice")) platform::Preferences().DeleteKey(*key);
}

bool TZ_API::OwnedVehicle(int index) {
    const auto key = OwnedKey(index, "OwnedVehicle");
    return key && platform::Preferences().HasKey(*key);
}

std::vector<int> TZ_API::UnlockedVehicles() {
    std::vector<int> owned;
    const TZ_PlayerCars* catalogue = TZ_PlayerCars::Instance();
    if (catalogue == nullptr) return owned;
    for (std::size_t index = 0; index < catalogue->cars.size(); ++index) {
        // This must build the same key as OwnedKey. Indices come out in ascending order, and a
        // missing catalogue gives an empty list without a log entry.
        if (platform::Preferences().HasKey(catalogue->cars[index].ModelName() + "Owned")) {
            owned.push_back(static_cast<int>(index));
        }
    }
    return owned;
}

std::array<int, 4> TZ_API::GetHighScores() {
    std::array<int, 4> scores{};
    for (std::size_t mode = 0; mode < scores.size(); ++mode)
        scores[mode] = platform::Preferences().GetInt(kScoreKeys[mode], 0);
    return scores;
}

void TZ_API::SaveHighScores(const std::array<int, 4>& scores) {
    for (std::size_t mode = 0; mode < scores.size(); ++mode)
        platform::Preferences().SetInt(kScoreKeys[mode], scores[mode]);
}

platform::Event<>& TZ_API::OnPlayerCoinsChanged() {
    return platform::EngineStatic<platform::Event<>, struct PlayerCoinsChangedTag>();
}

}  // namespace game
