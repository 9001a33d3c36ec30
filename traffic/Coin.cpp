/*
 * Turns the coin by game time and, on touching a collider tagged Player, credits the currency,
 * plays the sound and requests destruction.
 */
#include "traffic/Coin.h"

#include "game/TZ_API.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/engine/FrameClock.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"

namespace game {

void Coin::Update() {
    transform().Rotate({rotationSpeed * platform::Time::DeltaTime(), 0.0f, 0.0f});
}

void Coin::OnTriggerEnter(platform::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    platform::Log::Info("Player collided with the coin");
    CollectCoin();
}

void Coin::CollectCoin() {
    // The first contact requests destruction below, so a second one stops here and pays 30 once,
    // not twice.
    if (gameObject().IsDestroyRequested()) return;
    TZ_API::AddCurrency(coinValue);
    PlayCollectSound();
    platform::Destroy(gameObject());
}

void Coin::PlayCollectSound() {
    if (collectSound) platform::AudioSource::PlayClipAtPoint(collectSound, transform().position());
}

}  // namespace game
