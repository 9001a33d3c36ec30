/*
 * Drives an audio source each frame from the engine speed of the car controller on the same
 * object, both looked up once at start.
 */
#include "platform/vehicle/EngineSound.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/vehicle/CarController.h"

namespace platform {

void EngineSound::Start() {
    car_ = GetComponent<CarController>();
    source_ = GetComponent<AudioSource>();
    if (source_) source_->loop = true;
}

void EngineSound::Update() {
    if (!car_ || !source_) return;
    if (!car_->engineRunning) {
        if (source_->isPlaying()) source_->Stop();
        return;
    }
    // Halfway between the two rpm limits revs is 0.5, which gives pitch 1.7 and volume 0.5 with
    // the defaults.
    const float revs = math::InverseLerp(car_->minEngineRpm, car_->maxEngineRpm, car_->engineRpm());
    source_->pitch = math::Lerp(idlePitch, maxPitch, revs);
    source_->volume = math::Lerp(idleVolume, maxVolume, revs);
    // Started last, so the note resumes at the current pitch and volume.
    if (!source_->isPlaying()) source_->Play();
}

}  // namespace platform
