#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"

namespace game {

// Applies the stored draw distance and volumes to the open scene: when it starts and after every change
// made in the options panel while it is enabled.
class TZ_QualitySettingsApplier : public platform::Behaviour {
  public:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    void Check();

    // Off in the race scene, whose session fades the master volume in from silence itself; the
    // applier then sets it only when the options change.
    bool masterVolumeAtStart = true;

    // The applier's own default: a scene whose options were never touched draws this far.
    static constexpr int kDrawDistance = 300;

  private:
    void Apply(bool masterVolume);

    platform::SubscriptionId subscription_ = 0;
};

}  // namespace game
