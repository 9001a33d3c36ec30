/*
 * Start either begins the scene load for a stored answer or shows the window and leaves the rest
 * to its buttons. Both buttons end in Answer, which stores the choice, passes it to the ad flags,
 * hides the window and starts the same load.
 */
#include "startup/ConsentController.h"

#include "game/StoredConsent.h"
#include "platform/core/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/World.h"
#include "startup/AdConsentFlags.h"

#include <memory>

namespace game {

void ConsentController::Start() {
    if (StoredConsent::Read() != StoredConsent::Answer::None) {
        if (ConsentWindow) ConsentWindow->SetActive(false);
        StartRoutine(LoadSceneAsync());
    } else if (ConsentWindow) {
        ConsentWindow->SetActive(true);
    }
}

void ConsentController::SetConsentAccept() {
    Answer(true);
}

void ConsentController::SetConsentDecline() {
    Answer(false);
}

void ConsentController::Answer(bool consent) {
    StoredConsent::Store(consent);
    AdConsentFlags::Apply(consent);
    // The id is drawn for this log line alone and is not kept.
    platform::Log::Info("Consent stored for user {}", GenerateUserId());
    if (ConsentWindow) ConsentWindow->SetActive(false);
    StartRoutine(LoadSceneAsync());
}

std::string ConsentController::GenerateUserId() {
    std::string id;
    // The upper bound has to be exclusive: 0 to 25 gives 'a' to 'z', and 26 would give '{'.
    for (int letter = 0; letter < 5; ++letter) id += static_cast<char>('a' + platform::Random::Range(0, 26));
    id += '-';
    for (int digit = 0; digit < 10; ++digit) id += static_cast<char>('0' + platform::Random::Range(0, 10));
    return id;
}

platform::Routine ConsentController::LoadSceneAsync() {
    // The local pointer keeps the load object alive across the frames waited below.
    const std::shared_ptr<platform::AsyncLoad> load = platform::Scenes().LoadSceneAsync(sceneNameToLoad);
    if (!load) co_return;  // an unknown scene was logged
    while (!load->isDone) co_await platform::NextFrame{};
    platform::Log::Info("Scene load complete!");
}

}  // namespace game
