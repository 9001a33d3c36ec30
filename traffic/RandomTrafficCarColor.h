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
    void Awake() override;
    void Start() override;

    std::vector<platform::Color> carColors;
    std::shared_ptr<platform::Material> paintMaterial;
    std::shared_ptr<platform::Material> baseMaterial;

  private:
    // The car's own paint and its renderer's list, made when the car is (a pool makes its cars long
    // before each first starts, in the middle of a race) and filled in at the start, so that starting
    // allocates nothing. A copied component makes its own.
    struct Prepared {
        Prepared() = default;
        Prepared(const Prepared&) : Prepared() {}
        Prepared& operator=(const Prepared&) = delete;

        std::shared_ptr<platform::Material> paint;
        std::vector<std::shared_ptr<platform::Material>> materials;
    };

    Prepared prepared_;
};

}  // namespace game
