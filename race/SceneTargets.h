#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Text.h"

#include <string>
#include <utility>

namespace game {

// Scene-set targets of the race's screens are optional: these act only when the target is there.
namespace scene_targets {

inline void SetText(const platform::Ref<platform::Text>& label, std::string text) {
    if (label) label->SetText(std::move(text));
}

inline void SetActive(const platform::Ref<platform::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace scene_targets

}  // namespace game
