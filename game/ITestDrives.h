#pragma once

namespace game {

// The timed test drives of the garage (garage): a car lent for some minutes, locked again at expiry.
class ITestDrives {
  public:
    virtual void AddTestDrive(int carIndex, int durationMinutes) = 0;

  protected:
    ~ITestDrives() = default;
};

}  // namespace game
