#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <string>

namespace scenes {

// Shows the icon of the rarity a label names (the daily reward's cards write only the label), and
// hides it while the label names none. The icon starts hidden.
class RarityBadge : public platform::Behaviour {
  public:
    void LateUpdate() override;

    platform::Ref<platform::Text> rarity;
    platform::Ref<platform::Image> icon;

  private:
    std::string shown_;
};

}  // namespace scenes
