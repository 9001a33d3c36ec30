#pragma once

namespace game {

// The timed test drives of the garage (garage): a car lent for some minutes, locked again at expiry.
class ITestDrives {
  public:
    virtual void AddTestDrive(int carIndex, int durationMinutes) = 0;
    // The car is the player's for good: its drive, if it has one, ends without relocking it, and the
    // record is saved at once.
    virtual void EndTestDrive(int carIndex) = 0;

  protected:
    ~ITestDrives() = default;
};

}  // namespace game
