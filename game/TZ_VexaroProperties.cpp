/*
 * Builds the race tuning from its JSON asset and hands out one cached copy. Load fills a new
 * object, with the field initialisers as defaults, and puts it in the slot that the header's
 * inline accessors check first. While there is no usable asset that slot stays empty, so a later
 * request tries again. LoadOrDefaults covers that time with a separate defaults object.
 */
#include "game/TZ_VexaroProperties.h"

#include "platform/audio/AudioClips.h"
#include "platform/core/Log.h"
#include "platform/engine/JsonRead.h"
#include "platform/engine/World.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace game {

namespace {

constexpr std::string_view kAsset = "TZ_VexaroProperties";
// The layer of the traffic cars when the asset names none, names one the layer table does not know, or is
// missing: without it no hit on traffic would end a run.
constexpr std::string_view kDefaultTrafficLayer = "TrafficCar";
// Coins per km, near miss or second: far above any tuning, yet a long run cannot overflow a pay-out.
constexpr int kMaxMoneyPerUnit = 10'000;

// An absent or empty name means no clip and skips the lookup, so users of a clip must check for
// null.
TZ_VexaroProperties::Clip ReadClip(const nlohmann::json& asset, std::string_view key) {
    const std::string name = platform::JsonRead(asset, key, std::string(), kAsset);
    return name.empty() ? nullptr : platform::AudioClips::Find(name);
}

std::vector<TZ_VexaroProperties::Clip> ReadClips(const nlohmann::json& asset, std::string_view key) {
    std::vector<TZ_VexaroProperties::Clip> clips;
    for (const std::string& name : platform::JsonRead(asset, key, std::vector<std::string>(), kAsset)) {
        // Names without a clip are dropped. The list holds no null, but it can be shorter than the
        // asset's, so a position in it need not match the position there.
        if (auto clip = platform::AudioClips::Find(name)) clips.push_back(std::move(clip));
    }
    return clips;
}

}  // namespace

const TZ_VexaroProperties* TZ_VexaroProperties::Load() {
    const nlohmann::json* asset = platform::Assets().LoadData(kAsset);
    // Returning before the slot is touched leaves the load open for another try.
    if (asset == nullptr || !asset->is_object()) return nullptr;

    using platform::JsonRead;
    auto properties = std::make_unique<TZ_VexaroProperties>();
    TZ_VexaroProperties& p = *properties;
    // Speeds in km/h, the crash threshold in contact impulse / 1000, the pay-out in coins per unit.
    p._minimumSpeedForGainScore =
        JsonRead(*asset, "_minimumSpeedForGainScore", p._minimumSpeedForGainScore, kAsset, 0, 1000);
    p._minimumSpeedForHighSpeed =
        JsonRead(*asset, "_minimumSpeedForHighSpeed", p._minimumSpeedForHighSpeed, kAsset, 0, 1000);
    p._minimumCollisionForGameOver =
        JsonRead(*asset, "_minimumCollisionForGameOver", p._minimumCollisionForGameOver, kAsset, 0, 100'000);
    p._tiltCamera = JsonRead(*asset, "_tiltCamera", p._tiltCamera, kAsset);
    // At the cap, 214,748 units pay 2,147,480,000 coins, which still fits a 32-bit int.
    p._totalDistanceMoneyMP =
        JsonRead(*asset, "_totalDistanceMoneyMP", p._totalDistanceMoneyMP, kAsset, 0, kMaxMoneyPerUnit);
    p._totalNearMissMoneyMP =
        JsonRead(*asset, "_totalNearMissMoneyMP", p._totalNearMissMoneyMP, kAsset, 0, kMaxMoneyPerUnit);
    p._totalOverspeedMoneyMP =
        JsonRead(*asset, "_totalOverspeedMoneyMP", p._totalOverspeedMoneyMP, kAsset, 0, kMaxMoneyPerUnit);
    p._totalOppositeDirectionMP = JsonRead(*asset, "_totalOppositeDirectionMP", p._totalOppositeDirectionMP,
                                           kAsset, 0, kMaxMoneyPerUnit);
    p.explosionEffect =
        platform::Assets().LoadTemplate(JsonRead(*asset, "explosionEffect", std::string(), kAsset));
    p.mainMenuClips = ReadClips(*asset, "mainMenuClips");
    p.gameplayClips = ReadClips(*asset, "gameplayClips");
    p.buttonClickAudioClip = ReadClip(*asset, "buttonClickAudioClip");
    p.nearMissAudioClip = ReadClip(*asset, "nearMissAudioClip");
    p.labelSlideAudioClip = ReadClip(*asset, "labelSlideAudioClip");
    p.countingPointsAudioClip = ReadClip(*asset, "countingPointsAudioClip");
    p.bombTimerAudioClip = ReadClip(*asset, "bombTimerAudioClip");
    p.hornClip = ReadClip(*asset, "hornClip");
    p.sirenAudioClip = ReadClip(*asset, "sirenAudioClip");
    const std::string trafficLayer =
        JsonRead(*asset, "trafficCarsLayer", std::string(kDefaultTrafficLayer), kAsset);
    int layer = platform::Layers().NameToLayer(trafficLayer);
    // A negative index means the table has no such layer. A misspelt name is logged and replaced
    // by the default layer, and since the result is cached, a successful load reports it once.
    if (layer < 0) {
        platform::Log::Error("Asset '{}': trafficCarsLayer names no layer: '{}'; using '{}'", kAsset,
                             trafficLayer, kDefaultTrafficLayer);
        layer = platform::Layers().NameToLayer(kDefaultTrafficLayer);
    }
    p.trafficCarsLayer = platform::LayerTable::MaskOf(layer);

    // The slot is filled last, so no caller sees half-read tuning. Load is called only while the
    // slot is empty, so pointers already handed out are not invalidated by a reload.
    auto& cached = Loaded();
    cached = std::move(properties);
    return cached.get();
}

const TZ_VexaroProperties& TZ_VexaroProperties::LoadOrDefaults() {
    if (const TZ_VexaroProperties* loaded = Load()) return *loaded;
    // The tag gives the defaults their own slot. Sharing the loaded one would make Instance return
    // them as if the asset existed and would stop further load attempts. The object is kept once
    // made, so references to it stay valid after the asset loads, though they still show the
    // defaults.
    auto& defaults = platform::EngineStatic<std::unique_ptr<TZ_VexaroProperties>, struct DefaultsTag>();
    if (!defaults) {
        defaults = std::make_unique<TZ_VexaroProperties>();
        // The layer mask needs setting by hand because its initialiser is 0, which selects no
        // layer.
        defaults->trafficCarsLayer =
            platform::LayerTable::MaskOf(platform::Layers().NameToLayer(kDefaultTrafficLayer));
    }
    return *defaults;
}

}  // namespace game
