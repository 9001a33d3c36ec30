#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "rewards/ButtonListeners.h"

namespace game {

// A skip button that becomes usable after 5 s of real time, counted afresh at every enable; time spent
// with the application in the background does not count. Pressing it hides this component's object.
class SimpleSkipButton : public platform::Behaviour {
  public:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    void StartSkipCountdown();
    void StopCountdown();
    void PauseCountdown();
    void ResumeCountdown();

    float RemainingTime() const { return remainingTime; }

    static constexpr float kCountdown = 5.0f;

    platform::Ref<platform::Button> skipButton;
    platform::Ref<platform::Text> skipText;

  private:
    platform::Routine Countdown();

    platform::RoutineHandle countdownRoutine{};
    float remainingTime = 0.0f;
    bool isPausedExternally = false;
    ButtonListeners listeners_;
};

}  // namespace game
