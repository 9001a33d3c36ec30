#pragma once

#include "platform/engine/Ref.h"
#include "scenes/ShownWithPanel.h"

namespace game {
class TZ_MainMenuHandler;
class TestDriveManager;
}  // namespace game

namespace scenes {

// The showroom's offer to unlock the car on display with a video (the tuning bonus): seen and pressed
// while the car selection it sits on is shown and the car on display is not yet the player's for good,
// that is for sale or lent by a test drive. On a car owned for good the video unlocks nothing, and once
// watched there it took the offer away from the cars it would unlock.
class ShownUntilOwned : public ShownWithPanel {
  public:
    void OnEnable() override { Update(); }
    void Update() override;

    platform::Ref<game::TZ_MainMenuHandler> showroom;
    platform::Ref<game::TestDriveManager> testDrives;
};

}  // namespace scenes
