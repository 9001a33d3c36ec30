/*
 * Turns a change in the animator's trigger count into a timed run of texts. Each update compares
 * the count with the one last seen; a change sets the clock to zero, also in the middle of a run.
 */
#include "scenes/CountdownDigits.h"

#include "platform/engine/FrameClock.h"
#include "platform/engine/GameObject.h"
#include "race/TZ_UICountDown.h"

#include <array>

namespace scenes {

void CountdownDigits::Start() {
    Show(nullptr);
}

void CountdownDigits::Update() {
    if (!animator) return;
    const int fired = animator->TriggerCount(game::TZ_UICountDown::kTrigger);
    if (fired != firedCount_) {
        firedCount_ = fired;
        elapsed_ = 0.0f;
    } else if (elapsed_ >= 0.0f) {
        elapsed_ += platform::Time::DeltaTime();
    }
    constexpr std::array<const char*, 4> kSteps = {"3", "2", "1", "GO!"};
    const auto step = static_cast<std::size_t>(elapsed_ / kStepSeconds);
    // At 2.5 s the step is 2 and reads "1"; from 4 s on it passes the list and the run ends.
    if (elapsed_ < 0.0f || step >= kSteps.size()) {
        elapsed_ = -1.0f;
        Show(nullptr);
    } else {
        Show(kSteps[step]);
    }
}

void CountdownDigits::Show(const char* text) {
    if (plate) plate->SetActive(text != nullptr);
    if (label && label->text() != (text != nullptr ? text : "")) label->SetText(text != nullptr ? text : "");
}

}  // namespace scenes
