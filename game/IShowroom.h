#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace game {

// The main menu's garage (garage) as the rewards' grants reach it: the catalogue car on display, shown
// again after a grant changed its ownership, and the menu panels.
class IShowroom {
  public:
    virtual int DisplayedCarIndex() const = 0;
    // Shows the displayed car again with the buttons that fit whether it is owned.
    virtual void SpawnCar() = 0;
    // Hides the menu panels, then shows `activeMenu`.
    virtual void EnableMenu(const platform::Ref<platform::GameObject>& activeMenu) = 0;

  protected:
    ~IShowroom() = default;
};

}  // namespace game
