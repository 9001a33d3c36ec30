#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

#include <functional>

namespace game {

// The ad-break notice shown just before an interstitial: it shows its panel, closes itself after 2 s of
// game time and destroys its own object.
class AdBreakPopup : public platform::Behaviour {
  public:
    AdBreakPopup();

    // Shows the panel and arms the close; the callback (may be empty) runs when the popup closes.
    void Show(std::function<void()> onComplete);
    // Once only; also reached as the named delayed call "ClosePopup".
    void ClosePopup();

    static constexpr float kCloseDelay = 2.0f;

    platform::Ref<platform::GameObject> popupUI;

  private:
    std::function<void()> onCompleteCallback;
    bool hasClosed = false;
};

}  // namespace game
