#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/engine/Behaviour.h"

#include <memory>

namespace game {

// A spinning pickup that pays coins when the player's car touches it, then disappears.
class Coin : public platform::Behaviour {
  public:
    void Update() override;
    void OnTriggerEnter(platform::Collider& other) override;

    // Pays coinValue, plays the sound and removes the coin. A coin already on its way out pays
    // nothing: two colliders of one car may touch it in the same physics step.
    void CollectCoin();
    void PlayCollectSound();

    int coinValue = 30;
    float rotationSpeed = 100.0f;  // degrees per second about the coin's own x axis
    std::shared_ptr<const platform::AudioClip> collectSound;
};

}  // namespace game
