#pragma once

namespace game {

// The boot scene's hand-off to the next scene (startup), called once the start-up interstitial is over.
class ISceneHandoff {
  public:
    virtual void LoadNextScene() = 0;

  protected:
    ~ISceneHandoff() = default;
};

}  // namespace game
