#pragma once

#include <array>

// The race's plain types, shared by every subsystem that talks about a race. No dependencies.
namespace game {

// The race modes, in the order of their stored index ("SelectedModeIndex") and score keys.
enum class Mode { OneWay = 0, TwoWay = 1, TimeAttack = 2, Bomb = 3 };
enum class DayOrNight { Day = 0, Night = 1 };
// A run's pay-out: distance, near misses, high speed, opposite direction.
using Money = std::array<int, 4>;
// The pay-out's total, exact: four ints always fit in 64 bits, while an int sum of saturated parts would
// overflow.
constexpr long long TotalOf(const Money& money) {
    long long total = 0;
    for (const int part : money) total += part;
    return total;
}
// The side of a near miss, as the score popups place it.
enum class Side { Left = 0, Right = 1, Center = 2 };

// Where a race session stands: counting down, racing, crashed (crash screen up), finished (end menu).
enum class RacePhase { CountingDown, Racing, Crashed, Finished };
// Why a run ended; None while it runs.
enum class RunEnd { None, Crash, TimeUp, Bomb, GivenUp };

}  // namespace game
