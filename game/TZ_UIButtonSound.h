#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/PointerHandlers.h"

namespace game {

// Clicks when its UI element is clicked. The sound sits on the main camera so that it outlives a menu
// that closes on the click, and it ignores the listener's pause so that it sounds in the pause menu.
class TZ_UIButtonSound : public platform::Behaviour, public platform::IPointerClickHandler {
  public:
    void OnPointerClick(const platform::PointerEventData& data) override;

    platform::Ref<platform::AudioSource> clickSound;
};

}  // namespace game
