#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace platform {

class AudioSource;
class CarController;

// The engine's note: keeps the looping audio source on the car's object playing while the engine
// runs, its pitch and volume following the revolutions from the car's idle (idlePitch, idleVolume)
// to its rev limit (maxPitch, maxVolume). A stopped engine stops the note. Without a car controller
// or a source on the object it does nothing.
class EngineSound final : public Behaviour {
  public:
    void Start() override;
    void Update() override;

    float idlePitch = 0.8f;
    float maxPitch = 2.6f;
    float idleVolume = 0.3f;
    float maxVolume = 0.7f;

  private:
    Ref<CarController> car_;
    Ref<AudioSource> source_;
};

}  // namespace platform
