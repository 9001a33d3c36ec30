#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace game {

// The options panel of the main menu and of the race's pause menu. When enabled it shows the stored
// choices; each operation stores one choice and then announces the change to the scene's appliers.
//
// The panel's toggles are pressed through a button on the toggle's object (the toggle itself is not
// interactable): the operations look at the toggle's state before anything flips it and switch the
// toggles themselves, so no toggle notification can call back into them. The steering types and the
// quality levels are each shown as one choice: the box of the chosen one is on and the others off, and
// pressing the chosen one again changes nothing.
class TZ_UIOptionsManager : public platform::Behaviour {
  public:
    using OptionsChanged = platform::Event<>;

    void OnEnable() override;

    // By the toggle's object name: "Touchscreen" 0, "Accelerometer" 1, "SteeringWheel" 2, "Joystick" 3.
    void SetControllerType(platform::Toggle& toggle);
    // By the toggle's object name: "Low", "Medium", "High".
    void SetQuality(platform::Toggle& toggle);
    void SetMasterVolume(platform::Slider& slider);
    void SetMusicVolume(platform::Slider& slider);
    void SetDrawDistance(platform::Slider& slider);
    void SetLensFlare(platform::Toggle& toggle);
    void SetBloom(platform::Toggle& toggle);
    void SetMotionBlur(platform::Toggle& toggle);
    void SetAO(platform::Toggle& toggle);
    void SetAntiAliasing(platform::Toggle& toggle);
    void SetShadows(platform::Toggle& toggle);
    void SetRTReflections(platform::Toggle& toggle);
    void SetSSR(platform::Toggle& toggle);
    void OnUpdate();
    void QuitGame();

    // Raised after every change made through the panel.
    static OptionsChanged& OnOptionsChanged();

    // Defaults of the stored options.
    static constexpr int kSliderDrawDistance = 1000;
    static constexpr float kMasterVolume = 1.0f;
    static constexpr float kMusicVolume = 0.35f;

    // The stored options as their readers take them: a value outside its range gives the default.
    static int StoredControllerType();
    static int StoredDrawDistance(int fallback);

    platform::Ref<platform::Toggle> touch;
    platform::Ref<platform::Toggle> tilt;
    platform::Ref<platform::Toggle> joystick;
    platform::Ref<platform::Toggle> wheel;  // optional: the steering wheel's box (type 2)
    platform::Ref<platform::Toggle> low;
    platform::Ref<platform::Toggle> med;
    platform::Ref<platform::Toggle> high;
    platform::Ref<platform::Toggle> antiAliasing;
    platform::Ref<platform::Toggle> shadows;
    platform::Ref<platform::Slider> drawDistance;
    platform::Ref<platform::Slider> masterVolume;
    platform::Ref<platform::Slider> musicVolume;

  private:
    void SetSwitch(const char* key, const platform::Toggle& toggle);
    // Only the box of the chosen type or level on. `announce`: the toggles tell their listeners.
    void ShowControllerType(int type, bool announce = false);
    void ShowQualityLevel(int level, bool announce = false);
};

}  // namespace game
