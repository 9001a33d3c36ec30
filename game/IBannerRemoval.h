#pragma once

namespace game {

// The scene's banner (ads), removed when the player crashes.
class IBannerRemoval {
  public:
    virtual void DestroyBanner() = 0;

  protected:
    ~IBannerRemoval() = default;
};

}  // namespace game
