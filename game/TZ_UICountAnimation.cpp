/*
 * Moves a number towards a goal a step per frame and writes it to a label. GetNumber has to run
 * before Count, because it turns the label's text into the goal; Count fetches the shared emitter
 * and raises actNow, which lets Update run until it ends the count and disables the component.
 */
#include "game/TZ_UICountAnimation.h"

#include "game/TZ_UIButtonSlideAnimation.h"
#include "game/UISoundSource.h"
#include "platform/calendar/DeviceCalendar.h"
#include "platform/core/Log.h"
#include "platform/engine/FrameClock.h"
#include "platform/engine/Math.h"

namespace game {

void TZ_UICountAnimation::Awake() {
    if (!text) text = GetComponent<platform::Text>();
}

void TZ_UICountAnimation::GetNumber() {
    if (!text) return;
    const std::optional<double> number = platform::DeviceCalendar::CurrentCulture().ParseNumber(text->text());
    if (!number) {
        platform::Log::Warning("TZ_UICountAnimation: '{}' on '{}' is not a number", text->text(), name());
        return;
    }
    // A second call before the count would read back the "0" written below and lose the goal.
    originalValue = static_cast<float>(*number);
    text->SetText("0");
}

void TZ_UICountAnimation::Count() {
    if (platform::AudioSource* source = UISoundSource::CountingPoints()) {
        source->ignoreListenerPause = true;
        source->ignoreListenerVolume = true;
        countingAudioSource = source;
    }
    actNow = true;
}

void TZ_UICountAnimation::Update() {
    if (!actNow || endedAnimation) return;
    // The emitter is shared, so another count that ends first stops it; this starts it again while
    // this count still runs.
    if (countingAudioSource && !countingAudioSource->isPlaying()) countingAudioSource->Play();
    targetValue =
        platform::math::MoveTowards(targetValue, originalValue, kSpeed * platform::Time::UnscaledDeltaTime());
    Show(targetValue);
    // The gap is signed, so a negative goal ends the count on its first frame.
    if (originalValue - targetValue > kArrivalDistance) return;

    if (countingAudioSource && countingAudioSource->isPlaying()) countingAudioSource->Stop();
    Show(originalValue);
    if (auto* slide = GetComponentInParent<TZ_UIButtonSlideAnimation>()) slide->endedAnimation = true;
    endedAnimation = true;
    SetEnabled(false);
}

void TZ_UICountAnimation::Show(float value) {
    if (text) text->SetText(platform::DeviceCalendar::CurrentCulture().Format(value, "F0"));
}

}  // namespace game
