#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

#include <string>

namespace game {

// The earlier boot component, for scenes that place it: with a stored answer it loads the named scene at
// once, otherwise it shows the dialog; an answer is stored, handed to the ad SDK and the scene loaded. No
// remote switch, no start-up interstitial, no loading screen.
class ConsentController : public platform::Behaviour {
  public:
    void Start() override;

    void SetConsentAccept();
    void SetConsentDecline();

    // Five lowercase letters, "-", ten digits, each drawn uniformly.
    static std::string GenerateUserId();

    platform::Ref<platform::GameObject> ConsentWindow;
    std::string sceneNameToLoad;

  private:
    void Answer(bool consent);
    platform::Routine LoadSceneAsync();
};

}  // namespace game
