/*
 * Connects the options controls with the stored preferences. OnEnable reads the stored values into
 * the controls silently; the setters go the other way, writing the new value first and then
 * raising OnOptionsChanged. The event carries no data, so a listener has to read the preferences
 * or settings again, which is why the write must come before the raise. Quality is the exception
 * in storage: it is read from and set on the engine's QualitySettings instead of a preference
 * here.
 */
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

// Both markers lie outside the valid values, which start at 0.
constexpr int kNoType = -1;
constexpr int kNoLevel = -1;
// Far clipping distances in world units that still show a road.
constexpr int kMinDrawDistance = 1;
constexpr int kMaxDrawDistance = 100'000;

// The match is exact and case-sensitive, so renaming a toggle's object in the scene cuts it off
// from its type. The numbers must agree with ShowControllerType and the range in
// StoredControllerType.
int ControllerTypeNamed(const std::string& name) {
    if (name == "Touchscreen") return 0;
    if (name == "Accelerometer") return 1;
    if (name == "SteeringWheel") return 2;
    if (name == "Joystick") return 3;
    return kNoType;
}

// `announce`: the toggle tells its listeners, as when the player switches it.
void Show(const platform::Ref<platform::Toggle>& toggle, bool on, bool announce = false) {
    if (!toggle) return;
    if (announce)
        toggle->SetIsOn(on);
    else
        toggle->SetIsOnWithoutNotify(on);
}

void RaiseOptionsChanged() {
    TZ_UIOptionsManager::OptionsChanged& changed = TZ_UIOptionsManager::OnOptionsChanged();
    if (changed.HasSubscribers()) changed.Raise();
}

}  // namespace

// The tag type keeps this event apart from other engine statics of the same event type.
TZ_UIOptionsManager::OptionsChanged& TZ_UIOptionsManager::OnOptionsChanged() {
    return platform::EngineStatic<OptionsChanged, struct OptionsChangedTag>();
}

int TZ_UIOptionsManager::StoredControllerType() {
    return StoredValues::IntIn("ControllerType", 0, 3, 0);
}

// The caller chooses the fallback; OnEnable passes kSliderDrawDistance, so a stored 0 shows as
// 1000.
int TZ_UIOptionsManager::StoredDrawDistance(int fallback) {
    return StoredValues::IntIn("DrawDistance", kMinDrawDistance, kMaxDrawDistance, fallback);
}

void TZ_UIOptionsManager::OnEnable() {
    // The wheel is left out of this test because it is optional; ShowControllerType deals with its
    // absence.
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

// For type 2 without a wheel box it returns before touching anything, so the boxes stay as they
// were instead of all going off.
void TZ_UIOptionsManager::ShowControllerType(int type, bool announce) {
    // The steering wheel has no box unless the panel gives it one.
    if (type < 0 || type > 3 || (type == 2 && !wheel)) return;
    Show(touch, type == 0, announce);
    Show(tilt, type == 1, announce);
    Show(wheel, type == 2, announce);
    Show(joystick, type == 3, announce);
}

// Levels outside 0 to 2 leave the three boxes unchanged, which matters if the engine reports a
// level this panel has no box for.
void TZ_UIOptionsManager::ShowQualityLevel(int level, bool announce) {
    if (level < 0 || level > 2) return;
    Show(low, level == 0, announce);
    Show(med, level == 1, announce);
    Show(high, level == 2, announce);
}

void TZ_UIOptionsManager::SetControllerType(platform::Toggle& toggle) {
    // The chosen type stays chosen: pressing its box again changes nothing.
    if (toggle.isOn()) return;
    const int type = ControllerTypeNamed(toggle.gameObject().name());
    if (type != kNoType) {
        // Stored and applied before the boxes are switched, because switching them with announce
        // set notifies their listeners, who should find the new type in place.
        platform::Preferences().SetInt("ControllerType", type);
        platform::Vehicles::SetMobileController(type);
        ShowControllerType(type, true);
    }
    // Also raised for an unknown name, although nothing was stored then.
    RaiseOptionsChanged();
}

void TZ_UIOptionsManager::SetQuality(platform::Toggle& toggle) {
    // The chosen level stays chosen: pressing its box again changes nothing.
    if (toggle.isOn()) return;
    const std::string& name = toggle.gameObject().name();
    const int level = name == "Low" ? 0 : name == "Medium" ? 1 : name == "High" ? 2 : kNoLevel;
    if (level != kNoLevel) {
        // Applied before the boxes announce themselves, in the same order as for the controller
        // type.
        platform::QualitySettings::SetQualityLevel(level);
        ShowQualityLevel(level, true);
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

// A slider value of 850.9 is stored as 850. Values below 1 become 0, which StoredDrawDistance
// rejects in favour of its fallback.
void TZ_UIOptionsManager::SetDrawDistance(platform::Slider& slider) {
    // Truncated toward zero; the slider keeps its value inside its range, so the conversion is defined.
    platform::Preferences().SetInt("DrawDistance", static_cast<int>(slider.value()));
    RaiseOptionsChanged();
}

// Shared by the eight switch setters below, which differ only in their key. The keys must stay the
// same as those used for reading: OnEnable looks up "AntiAliasing" and "Shadows" by these names.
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

// Stores nothing; it only makes the listeners take up the current options again.
void TZ_UIOptionsManager::OnUpdate() {
    RaiseOptionsChanged();
}

void TZ_UIOptionsManager::QuitGame() {
    platform::Application::Quit();
}

}  // namespace game
