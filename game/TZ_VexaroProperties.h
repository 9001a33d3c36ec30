#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/World.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace game {

// The race tuning asset "TZ_VexaroProperties": thresholds, pay-out multipliers, clips, the explosion
// effect and the traffic layer. Fields hold the code defaults where the asset gives no value. In the
// asset, clips and the effect are named; the traffic layer is a layer name.
class TZ_VexaroProperties {
  public:
    using Clip = std::shared_ptr<const platform::AudioClip>;

    // Loaded on first use and cached for the engine's life; null while the asset is missing. Inline: the
    // race asks for its tuning many times a step.
    static const TZ_VexaroProperties* Instance() {
        if (const auto& loaded = Loaded()) return loaded.get();
        return Load();
    }
    // The asset, or the code defaults while it is missing (the traffic layer is then "TrafficCar").
    static const TZ_VexaroProperties& InstanceOrDefaults() {
        if (const auto& loaded = Loaded()) return *loaded;
        return LoadOrDefaults();
    }

    int _minimumSpeedForGainScore = 80;
    int _minimumSpeedForHighSpeed = 100;
    int _minimumCollisionForGameOver = 4;
    bool _tiltCamera = true;
    int _totalDistanceMoneyMP = 360;
    int _totalNearMissMoneyMP = 30;
    int _totalOverspeedMoneyMP = 20;
    int _totalOppositeDirectionMP = 30;
    platform::Ref<platform::GameObject> explosionEffect;
    std::vector<Clip> mainMenuClips;
    std::vector<Clip> gameplayClips;
    Clip buttonClickAudioClip;
    Clip nearMissAudioClip;
    Clip labelSlideAudioClip;
    Clip countingPointsAudioClip;
    Clip bombTimerAudioClip;
    Clip hornClip;
    Clip sirenAudioClip;
    std::uint32_t trafficCarsLayer = 0;

  private:
    // The loaded asset, empty until a load succeeds; Load tries it (each call while the asset is missing).
    static std::unique_ptr<TZ_VexaroProperties>& Loaded() {
        return platform::EngineStatic<std::unique_ptr<TZ_VexaroProperties>>();
    }
    static const TZ_VexaroProperties* Load();
    static const TZ_VexaroProperties& LoadOrDefaults();
};

}  // namespace game
