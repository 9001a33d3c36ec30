#pragma once

#include "app/Launch.h"
#include "app/RunOptions.h"

#include <optional>
#include <string>

namespace app {

// The game played in a window: opens in the garage and runs frames paced to the display
// until the player closes the window or the game quits; the player drives with the keyboard and uses
// the screens with the mouse. Progress is kept in the store of the data folder.
class WindowedGame {
  public:
    explicit WindowedGame(RunOptions options);

    // The windowed game's player (see Launch): nullopt, with a warning, where no window opens here.
    static std::optional<Outcome> Play(const RunOptions& options);

    // False, with the reason in `error` and nothing stored, when no window opens here.
    bool Run(std::string& error);

    // After a run: why it did not start (a choice that does not work), else empty.
    const std::string& refused() const { return refused_; }
    // After a run: whether the progress reached the store's file.
    bool saved() const { return saved_; }

  private:
    RunOptions options_;
    std::string refused_;
    bool saved_ = false;
};

}  // namespace app
