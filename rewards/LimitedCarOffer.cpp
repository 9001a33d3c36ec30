#include "rewards/LimitedCarOffer.h"

#include "platform/engine/FrameClock.h"

#include <fmt/format.h>

#include <cmath>

namespace game {

void LimitedCarOffer::OnEnable() {
    if (!CarOfferWindow) return;
    CarOfferWindow->SetActive(true);
    counting = true;
}

void LimitedCarOffer::Update() {
    if (!counting) return;
    timer -= platform::Time::DeltaTime();
    // Whole seconds left, rounded up; adding 0 turns the ceiling's -0 into 0.
    if (countdownText) countdownText->SetText(fmt::format("{:.0f}", std::ceil(timer) + 0.0f));
    if (timer > 0.0f) return;
    if (CarOfferWindow) CarOfferWindow->SetActive(false);
    counting = false;
}

}  // namespace game
