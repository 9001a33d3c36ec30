#pragma once

namespace game {

// The main menu's music as the options reach it: the garage's showroom offers it, the quality-settings
// applier finds it among the open scene's components by type and sets its volume.
class IMainMenuSoundtrack {
  public:
    virtual void SetSoundtrackVolume(float volume) = 0;

  protected:
    ~IMainMenuSoundtrack() = default;
};

}  // namespace game
