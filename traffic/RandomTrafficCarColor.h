#pragma once

#include "platform/core/Color.h"
#include "platform/engine/Behaviour.h"
#include "platform/render/Material.h"

#include <memory>
#include <vector>

namespace game {

// Paints a traffic car once, when it first starts: its renderer gets the base material and a copy of
// the paint material in one of the candidate colours.
class RandomTrafficCarColor : public platform::Behaviour {
  public:
    void Start() override;

    std::vector<platform::Color> carColors;
    std::shared_ptr<platform::Material> paintMaterial;
    std::shared_ptr<platform::Material> baseMaterial;
};

}  // namespace game
