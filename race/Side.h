#pragma once

// The side of a near miss, as the score popups place it.
enum class Side { Left = 0, Right = 1, Center = 2 };
