#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Slider.h"

namespace game {

class TZ_MainMenuHandler;

// Keeps the catalogue-position slider on the car on display. Bound to the next and previous buttons
// after the showroom's own handlers, so it reads the new index; at the start it shows the car the
// showroom opened with (the stored choice), which need not be the first.
class CarSlider : public platform::Behaviour {
  public:
    void Start() override;

    void OnNextCarClicked();
    void OnPreviousCarClicked();

    platform::Ref<platform::Slider> carIndexSlider;
    platform::Ref<TZ_MainMenuHandler> mainMenuHandler;

  private:
    void ShowCarIndex();
};

}  // namespace game
