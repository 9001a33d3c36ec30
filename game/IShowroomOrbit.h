#pragma once

namespace game {

// The showroom camera's orbit around the car on display (garage), which the garage's ad flows
// swing behind their fade and put back afterwards.
struct ShowroomOrbit {
    float yaw = 0.0f;        // degrees
    bool autoOrbit = false;  // the camera turns slowly by itself
};

class IShowroomOrbit {
  public:
    virtual ShowroomOrbit Orbit() const = 0;
    virtual void SetOrbit(ShowroomOrbit orbit) = 0;

  protected:
    ~IShowroomOrbit() = default;
};

}  // namespace game
