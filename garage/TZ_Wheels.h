#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

#include <vector>

namespace game {

// One wheel of the catalogue; its position in the catalogue is the wheel index.
struct Wheels {
    platform::Ref<platform::GameObject> wheel;  // the wheel model (a template)
    bool unlocked = false;
    int price = 0;  // 0 or less: free
};

// The wheel catalogue, the data asset "TZ_Wheels": {"wheels": [{"wheel" (template name), "unlocked",
// "price"}, ...]}.
class TZ_Wheels {
  public:
    // Loaded on first use and cached for the engine's life; null while the asset is missing.
    static const TZ_Wheels* Instance();

    std::vector<Wheels> wheels;
};

}  // namespace game
