/*
 * Builds the options panel under a given parent and wires its controls to one options manager that
 * sits on the panel object itself. Three local helpers make a control, bind its event to a manager
 * method passed as a member pointer, and return the control so that the builder can store it in
 * the manager's matching field. When an event fires, the handler looks the control up on the
 * object that raised it and hands it to that method. The manager therefore has to exist before the
 * first control is made.
 */
#include "scenes/OptionsPanel.h"

#include "race/TZ_UIOptionsManager.h"
#include "scenes/UiBinding.h"
#include "scenes/UiKit.h"

#include <string>

namespace scenes {
namespace {

using game::TZ_UIOptionsManager;
using platform::GameObject;
using platform::Toggle;

// A choice among several: the options manager looks at the toggle before anything flips it and
// switches the toggles itself, so the press goes to a button on the toggle's object and the toggle
// does not take presses of its own.
Toggle& Choice(GameObject& parent, const char* name, const char* caption, platform::Vec2 position,
               TZ_UIOptionsManager& options, void (TZ_UIOptionsManager::*choose)(Toggle&)) {
    Toggle& toggle = ui::MakeToggle(parent, name, caption, position);
    toggle.SetInteractable(false);
    platform::Button& press = toggle.gameObject().AddComponent<platform::Button>();
    // The handler finds the toggle through the object that was pressed, so the button and the
    // toggle must stay on the same object; the lookup result is dereferenced without a null check.
    UiBinding::OnClick(press, options, [choose](TZ_UIOptionsManager& manager, GameObject& source) {
        (manager.*choose)(*source.GetComponent<Toggle>());
    });
    return toggle;
}

// Unlike a choice, this toggle takes the press itself and the manager is called on its value
// change, which suits independent on/off settings.
Toggle& Switch(GameObject& parent, const char* name, const char* caption, platform::Vec2 position,
               TZ_UIOptionsManager& options, void (TZ_UIOptionsManager::*set)(Toggle&)) {
    Toggle& toggle = ui::MakeToggle(parent, name, caption, position);
    UiBinding::OnValueChanged(toggle, options, [set](TZ_UIOptionsManager& manager, GameObject& source) {
        (manager.*set)(*source.GetComponent<Toggle>());
    });
    return toggle;
}

// The range is passed in at creation, before the handler is bound, so setting these limits does
// not call the manager.
platform::Slider& Level(GameObject& parent, const char* name, const char* caption, platform::Vec2 position,
                        float minimum, float maximum, TZ_UIOptionsManager& options,
                        void (TZ_UIOptionsManager::*set)(platform::Slider&)) {
    platform::Slider& slider = ui::MakeSlider(parent, name, caption, position, minimum, maximum);
    UiBinding::OnValueChanged(slider, options, [set](TZ_UIOptionsManager& manager, GameObject& source) {
        (manager.*set)(*source.GetComponent<platform::Slider>());
    });
    return slider;
}

}  // namespace

TZ_UIOptionsManager& BuildOptionsPanel(GameObject& parent) {
    GameObject& panel = ui::Panel(parent, "OptionsPanel", {0.0f, 40.0f}, {1400.0f, 700.0f});
    TZ_UIOptionsManager& options = panel.AddComponent<TZ_UIOptionsManager>();
    ui::Label(panel, "Title", "OPTIONS", {0.0f, 300.0f}, {800.0f, 80.0f}, 56);

    ui::Label(panel, "SteeringCaption", "STEERING", {-450.0f, 200.0f}, {400.0f, 50.0f}, 32);
    // All four steering choices share one method, so the toggle passed to it is the only thing
    // that tells them apart. Rows step down by 80: 120, 40, -40, -120.
    options.touch = Choice(panel, "Touchscreen", "TOUCH", {-600.0f, 120.0f}, options,
                           &TZ_UIOptionsManager::SetControllerType);
    options.tilt = Choice(panel, "Accelerometer", "TILT", {-600.0f, 40.0f}, options,
                          &TZ_UIOptionsManager::SetControllerType);
    options.wheel = Choice(panel, "SteeringWheel", "WHEEL", {-600.0f, -40.0f}, options,
                           &TZ_UIOptionsManager::SetControllerType);
    options.joystick = Choice(panel, "Joystick", "JOYSTICK", {-600.0f, -120.0f}, options,
                              &TZ_UIOptionsManager::SetControllerType);

    ui::Label(panel, "QualityCaption", "QUALITY", {0.0f, 200.0f}, {400.0f, 50.0f}, 32);
    options.low = Choice(panel, "Low", "LOW", {-150.0f, 120.0f}, options, &TZ_UIOptionsManager::SetQuality);
    options.med =
        Choice(panel, "Medium", "MEDIUM", {-150.0f, 40.0f}, options, &TZ_UIOptionsManager::SetQuality);
    options.high =
        Choice(panel, "High", "HIGH", {-150.0f, -40.0f}, options, &TZ_UIOptionsManager::SetQuality);
    options.antiAliasing = Switch(panel, "AntiAliasing", "ANTI-ALIASING", {-150.0f, -160.0f}, options,
                                  &TZ_UIOptionsManager::SetAntiAliasing);
    options.shadows =
        Switch(panel, "Shadows", "SHADOWS", {-150.0f, -240.0f}, options, &TZ_UIOptionsManager::SetShadows);

    options.drawDistance = Level(panel, "DrawDistance", "DRAW DISTANCE", {420.0f, 140.0f}, 100.0f, 1500.0f,
                                 options, &TZ_UIOptionsManager::SetDrawDistance);
    // Limits the distance to whole values, such as 100 or 101 but not 100.5. The volume sliders
    // must stay fractional, since whole steps from 0 to 1 would leave only silence or full.
    options.drawDistance->SetWholeNumbers(true);
    options.masterVolume = Level(panel, "MasterVolume", "MASTER VOLUME", {420.0f, 20.0f}, 0.0f, 1.0f, options,
                                 &TZ_UIOptionsManager::SetMasterVolume);
    options.musicVolume = Level(panel, "MusicVolume", "MUSIC VOLUME", {420.0f, -100.0f}, 0.0f, 1.0f, options,
                                &TZ_UIOptionsManager::SetMusicVolume);
    return options;
}

}  // namespace scenes
