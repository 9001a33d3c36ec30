#pragma once

namespace game {

// A siren fitted to a car (garage): while it is on, the horn step plays the tuning asset's siren clip.
class ISirenMarker {
  public:
    virtual bool SirenOn() const = 0;

  protected:
    ~ISirenMarker() = default;
};

}  // namespace game
