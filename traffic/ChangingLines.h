#pragma once

namespace game {

// Lane-change state of a traffic car. Right heads for the lane of the next higher index (toward +x),
// Left for the next lower one.
enum class ChangingLines : int { Straight = 0, Right = 1, Left = 2 };

}  // namespace game
