#pragma once

#include "app/RunOptions.h"

#include <string>

namespace app {

// The game played in a window: loads the selected race scene and runs frames paced to the display
// until the player closes the window or the game quits; the player drives with the keyboard and uses
// the screens with the mouse. Progress is kept in the store of the data folder.
class WindowedGame {
  public:
    explicit WindowedGame(RunOptions options);

    // False, with the reason in `error` and nothing stored, when no window opens here.
    bool Run(std::string& error);

  private:
    RunOptions options_;
};

}  // namespace app
