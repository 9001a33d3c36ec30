#pragma once

#include "platform/core/Color.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneSingleton.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace game {

class TZ_ModApplier;

// The customisation screen: opens one of the eight category panels, colours the category buttons,
// lets only the categories the car on display supports be pressed, and shows the car's upgrade levels,
// nitro and four performance bars. It follows the showroom's car every frame.
class TZ_ModHandler : public platform::SceneSingleton<TZ_ModHandler> {
  public:
    void Update() override;

    // Hides the eight panels, then shows `activeClass` when given; resets the button colours.
    void ChooseClass(const platform::Ref<platform::GameObject>& activeClass);
    void CloseActiveClass(const platform::Ref<platform::GameObject>& activeClass);
    // Every category button to the normal colour, then `activeButton` (when given) green.
    void CheckButtonColors(const platform::Ref<platform::Button>& activeButton);
    // The main camera's showroom orbit.
    void ToggleAutoRotation(bool state);
    void SetHorizontal(float hor);
    void SetVertical(float ver);
    // The decal slot that the next decal choice goes to.
    void SetDecalIndex(int index);

    static constexpr platform::Color kActiveButtonColor{0.0f, 1.0f, 0.0f, 1.0f};

    platform::Ref<TZ_ModApplier> currentApplier;
    platform::Ref<platform::GameObject> mainCustomLayout;
    platform::Ref<platform::GameObject> colorClass;
    platform::Ref<platform::GameObject> wheelClass;
    platform::Ref<platform::GameObject> modificationClass;
    platform::Ref<platform::GameObject> upgradesClass;
    platform::Ref<platform::GameObject> decalsClass;
    platform::Ref<platform::GameObject> neonsClass;
    platform::Ref<platform::GameObject> spoilerClass;
    platform::Ref<platform::GameObject> sirenClass;
    platform::Ref<platform::Button> bodyPaintButton;
    platform::Ref<platform::Button> rimButton;
    platform::Ref<platform::Button> customizationButton;
    platform::Ref<platform::Button> upgradeButton;
    platform::Ref<platform::Button> decalsButton;
    platform::Ref<platform::Button> neonsButton;
    platform::Ref<platform::Button> spoilersButton;
    platform::Ref<platform::Button> sirensButton;
    platform::Color orgButtonColor = platform::Color::White();
    platform::Ref<platform::Text> engineUpgradeLevel;
    platform::Ref<platform::Text> handlingUpgradeLevel;
    platform::Ref<platform::Text> brakeUpgradeLevel;
    platform::Ref<platform::Text> nosUpgradeLevel;
    platform::Ref<platform::Text> speedUpgradeLevel;
    platform::Ref<platform::Slider> engine;
    platform::Ref<platform::Slider> handling;
    platform::Ref<platform::Slider> brake;
    platform::Ref<platform::Slider> speed;

  private:
    void ShowLevels();
    void ShowBars();
};

}  // namespace game
