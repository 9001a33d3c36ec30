#include "race/TZ_UIOptionsManager.h"

#include "game/StoredValues.h"
#include "platform/engine/Application.h"
#include "platform/engine/World.h"
#include "platform/render/QualitySettings.h"
#include "platform/store/PreferenceCodec.h"
#include "platform/vehicle/Vehicles.h"

#include <string>

namespace game {
namespace {

constexpr int kNoType = -1;
// Far clipping distances in world units that still show a road.
constexpr int kMinDrawDistance = 1;
constexpr int kMaxDrawDistance = 100'000;

int ControllerTypeNamed(const std::string& name) {
    if (name == "Touchscreen") return 0;
    if (name == "Accelerometer") return 1;
    if (name == "SteeringWheel") return 2;
    if (name == "Joystick") return 3;
    return kNoType;
}

void Show(const platform::Ref<platform::Toggle>& toggle, bool on) {
    if (toggle) toggle->SetIsOnWithoutNotify(on);
}

void Switch(const platform::Ref<platform::Toggle>& toggle, bool on) {
    if (toggle) toggle->SetIsOn(on);
}

void RaiseOptionsChanged() {
    TZ_UIOptionsManager::OptionsChanged& changed = TZ_UIOptionsManager::OnOptionsChanged();
    if (changed.HasSubscribers()) changed.Raise();
}

}  // namespace

TZ_UIOptionsManager::OptionsChanged& TZ_UIOptionsManager::OnOptionsChanged() {
    return platform::EngineStatic<OptionsChanged, struct OptionsChangedTag>();
}

int TZ_UIOptionsManager::StoredControllerType() {
    return StoredValues::IntIn("ControllerType", 0, 3, 0);
}

int TZ_UIOptionsManager::StoredDrawDistance(int fallback) {
    return StoredValues::IntIn("DrawDistance", kMinDrawDistance, kMaxDrawDistance, fallback);
}

void TZ_UIOptionsManager::OnEnable() {
    if (touch && tilt && joystick && platform::Vehicles::mobileControlsEnabled())
        ShowControllerType(StoredControllerType());
    ShowQualityLevel(platform::QualitySettings::QualityLevel());
    if (antiAliasing) Show(antiAliasing, StoredValues::Flag("AntiAliasing", true));
    if (shadows) Show(shadows, StoredValues::Flag("Shadows", false));
    // Shown without announcing, so that opening the panel stores nothing.
    if (drawDistance)
        drawDistance->SetValueWithoutNotify(static_cast<float>(StoredDrawDistance(kSliderDrawDistance)));
    if (masterVolume)
        masterVolume->SetValueWithoutNotify(StoredValues::Volume("MasterVolume", kMasterVolume));
    if (musicVolume) musicVolume->SetValueWithoutNotify(StoredValues::Volume("MusicVolume", kMusicVolume));
}

void TZ_UIOptionsManager::ShowControllerType(int type) {
    if (type != 0 && type != 1 && type != 3) return;
    Show(touch, type == 0);
    Show(tilt, type == 1);
    Show(joystick, type == 3);
}

void TZ_UIOptionsManager::ShowQualityLevel(int level) {
    if (level < 0 || level > 2) return;
    Show(low, level == 0);
    Show(med, level == 1);
    Show(high, level == 2);
}

void TZ_UIOptionsManager::SetControllerType(platform::Toggle& toggle) {
    if (toggle.isOn()) {
        toggle.SetIsOn(false);
        return;
    }
    const int type = ControllerTypeNamed(toggle.gameObject().name());
    if (type != kNoType) {
        platform::Preferences().SetInt("ControllerType", type);
        platform::Vehicles::SetMobileController(type);
    }
    if (type == 0 || type == 1 || type == 3) {
        Switch(touch, type == 0);
        Switch(tilt, type == 1);
        Switch(joystick, type == 3);
    }
    RaiseOptionsChanged();
}

void TZ_UIOptionsManager::SetQuality(platform::Toggle& toggle) {
    if (toggle.isOn()) {
        toggle.SetIsOn(false);
        return;
    }
    const std::string& name = toggle.gameObject().name();
    if (name == "Low") {
        platform::QualitySettings::SetQualityLevel(0);
        Switch(high, false);
        Switch(med, false);
    } else if (name == "Medium") {
        platform::QualitySettings::SetQualityLevel(1);
        Switch(low, false);
        Switch(high, false);
    } else if (name == "High") {
        platform::QualitySettings::SetQualityLevel(2);
        Switch(low, false);
        Switch(med, false);
    }
    RaiseOptionsChanged();
}

void TZ_UIOptionsManager::SetMasterVolume(platform::Slider& slider) {
    platform::Preferences().SetFloat("MasterVolume", slider.value());
    RaiseOptionsChanged();
}

void TZ_UIOptionsManager::SetMusicVolume(platform::Slider& slider) {
    platform::Preferences().SetFloat("MusicVolume", slider.value());
    RaiseOptionsChanged();
}

void TZ_UIOptionsManager::SetDrawDistance(platform::Slider& slider) {
    // Truncated toward zero; the slider keeps its value inside its range, so the conversion is defined.
    platform::Preferences().SetInt("DrawDistance", static_cast<int>(slider.value()));
    RaiseOptionsChanged();
}

void TZ_UIOptionsManager::SetSwitch(const char* key, const platform::Toggle& toggle) {
    platform::PreferenceCodec::SetBool(platform::Preferences(), key, toggle.isOn());
    RaiseOptionsChanged();
}

void TZ_UIOptionsManager::SetLensFlare(platform::Toggle& toggle) {
    SetSwitch("LensFlare", toggle);
}
void TZ_UIOptionsManager::SetBloom(platform::Toggle& toggle) {
    SetSwitch("Bloom", toggle);
}
void TZ_UIOptionsManager::SetMotionBlur(platform::Toggle& toggle) {
    SetSwitch("MotionBlur", toggle);
}
void TZ_UIOptionsManager::SetAO(platform::Toggle& toggle) {
    SetSwitch("AO", toggle);
}
void TZ_UIOptionsManager::SetAntiAliasing(platform::Toggle& toggle) {
    SetSwitch("AntiAliasing", toggle);
}
void TZ_UIOptionsManager::SetShadows(platform::Toggle& toggle) {
    SetSwitch("Shadows", toggle);
}
void TZ_UIOptionsManager::SetRTReflections(platform::Toggle& toggle) {
    SetSwitch("RTReflections", toggle);
}
void TZ_UIOptionsManager::SetSSR(platform::Toggle& toggle) {
    SetSwitch("SSR", toggle);
}

void TZ_UIOptionsManager::OnUpdate() {
    RaiseOptionsChanged();
}

void TZ_UIOptionsManager::QuitGame() {
    platform::Application::Quit();
}

}  // namespace game
