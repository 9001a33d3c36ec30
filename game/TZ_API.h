#pragma once

#include "platform/engine/Event.h"

#include <array>
#include <vector>

namespace game {

// The progress facade over the preference store: coins, owned cars and the per-mode scores.
// Everything acts on the store at once; nothing is cached here.
class TZ_API {
  public:
    TZ_API() = delete;

    static int GetCurrency();
    // Balances saturate at the 32-bit limits instead of overflowing; a balance may go negative.
    static void AddCurrency(int amount);
    static void ConsumeCurrency(int amount);

    // Ownership by catalogue index, under the car model's name + "Owned". An index outside the
    // catalogue logs an error and changes nothing. An unlock is for good: a test drive of the car ends
    // with it (a lent car is unlocked before its drive is recorded).
    static void UnlockVehice(int index);
    static void LockVehice(int index);
    static bool OwnedVehicle(int index);
    static std::vector<int> UnlockedVehicles();

    // The four scores in mode order: one-way, two-way, time attack, bomb.
    static std::array<int, 4> GetHighScores();
    static void SaveHighScores(const std::array<int, 4>& scores);

    // Raised after every balance change.
    static platform::Event<>& OnPlayerCoinsChanged();

    static constexpr const char* kCurrencyKey = "Currency";
    static constexpr std::array<const char*, 4> kScoreKeys = {"bestScoreOneWay", "bestScoreTwoWay",
                                                              "bestScoreTimeAttack", "bestScoreBomb"};
};

}  // namespace game
