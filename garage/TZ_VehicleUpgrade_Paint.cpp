/*
 * Colours the car's body and keeps the chosen colour in the preferences. On enable the colour
 * comes from the manual setting, the stored value or a random default, in that order, and a manual
 * or random one is stored at once. The store holds the full colour, while ApplyColor receives a
 * darkened copy. UpdatePaint also writes the bought mark that the paint button looks up.
 */
#include "garage/TZ_VehicleUpgrade_Paint.h"

#include "game/StoredValues.h"
#include "garage/CarParts.h"
#include "platform/calendar/Culture.h"
#include "platform/engine/Random.h"
#include "platform/engine/World.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/PreferenceCodec.h"

#include <fmt/format.h>

namespace game {
namespace {

constexpr const char* kColorKey = "BodyColor";
constexpr const char* kSetFlagKey = "BodyColor_isSet";
constexpr const char* kColorProperties[] = {"_BaseColor", "_DiffuseColor"};
// A stored colour is shown a little darker than bought; right after buying it shows at 0.75.
constexpr float kEnableShade = 0.7f;
constexpr float kBoughtShade = 0.75f;

// Alpha is scaled too: an opaque 1.0 becomes 0.7 on enable.
platform::Color Shaded(platform::Color color, float factor) {
    return {color.r * factor, color.g * factor, color.b * factor, color.a * factor};
}

}  // namespace

void TZ_VehicleUpgrade_Paint::OnEnable() {
    platform::PreferenceStore& store = platform::Preferences();
    const std::string colorKey = CarParts::CarKey(*this, kColorKey);
    const std::string flagKey = CarParts::CarKey(*this, kSetFlagKey);
    // A set flag that is neither 0 nor 1 keeps a stored colour rather than painting over it.
    const auto colorSet = [&] {
        return store.HasKey(flagKey) && StoredValues::Flag(flagKey, store.HasKey(colorKey));
    };
    if (useManualColor) {
        StoreColor(color);
        store.Save();
    } else if (colorSet()) {
        color = platform::PreferenceCodec::GetColor(store, colorKey, color);
    } else {
        color = kDefaultColors.at(platform::Random::Range(0, static_cast<int>(kDefaultColors.size())));
        // Storing the draw sets the flag, so the next enable reads this colour back instead of
        // drawing another.
        StoreColor(color);
        store.Save();
    }
    ApplyColor(Shaded(color, kEnableShade));
}

void TZ_VehicleUpgrade_Paint::ApplyColor(platform::Color shown) {
    platform::MeshRenderer* renderer = bodyRenderer.Get();
    if (renderer == nullptr) return;
    std::vector<std::shared_ptr<platform::Material>> materials = renderer->materials();
    // A missing or empty material slot leaves the body as it is.
    if (index < 0 || static_cast<std::size_t>(index) >= materials.size() || !materials[index]) return;
    platform::Material& material = *materials[index];
    for (const char* property : kColorProperties) {
        if (material.HasProperty(property)) material.SetColor(property, shown);
    }
    renderer->SetSharedMaterials(std::move(materials));
}

void TZ_VehicleUpgrade_Paint::UpdatePaint(platform::Color bought) {
    ApplyColor(Shaded(bought, kBoughtShade));
    // Stored unshaded because OnEnable shades again: a stored 0.75 shade would come back at 0.75 x
    // 0.7 = 0.525.
    StoreColor(bought);
    platform::PreferenceStore& store = platform::Preferences();
    store.SetInt(CarParts::CarKey(*this, kColorKey) + ColorText(bought), 1);
    store.Save();
}

// This text is part of a preference key, so the invariant culture keeps it the same under every
// device language. Opaque red gives "RGBA(1.000, 0.000, 0.000, 1.000)"; colours that round to the
// same three decimals share one mark.
std::string TZ_VehicleUpgrade_Paint::ColorText(platform::Color value) {
    const platform::Culture& invariant = platform::Culture::Invariant();
    return fmt::format("RGBA({}, {}, {}, {})", invariant.Format(value.r, "F3"),
                       invariant.Format(value.g, "F3"), invariant.Format(value.b, "F3"),
                       invariant.Format(value.a, "F3"));
}

// Writes the colour and its flag together, since OnEnable ignores a colour without the flag.
// Saving is left to the caller.
void TZ_VehicleUpgrade_Paint::StoreColor(platform::Color stored) {
    platform::PreferenceStore& store = platform::Preferences();
    platform::PreferenceCodec::SetColor(store, CarParts::CarKey(*this, kColorKey), stored);
    store.SetInt(CarParts::CarKey(*this, kSetFlagKey), 1);
}

}  // namespace game
