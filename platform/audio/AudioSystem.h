#pragma once

#include "platform/engine/EngineSystem.h"
#include "platform/engine/Ref.h"

#include <vector>

namespace platform {

class AudioSource;

// Plays the enabled audio sources out at the end of every frame. Audio runs in real time: positions
// advance by the frame's unscaled delta, so a time scale of 0 (a frozen race, a pause menu) does not
// hold the sound; the listener's pause and the application's pause do.
class AudioSystem final : public EngineSystem {
  public:
    // The current engine's audio system, added on first use.
    static AudioSystem& Ensure();

    void Register(AudioSource& source);
    void Unregister(const AudioSource& source);

    void OnLateFrame(double deltaTime, double unscaledDeltaTime) override;
    void OnApplicationPause(bool paused) override { applicationPaused_ = paused; }

  private:
    std::vector<Ref<AudioSource>> sources_;
    bool applicationPaused_ = false;
};

}  // namespace platform
