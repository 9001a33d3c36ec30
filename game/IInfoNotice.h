#pragma once

#include <string>

namespace game {

// The main menu's information popup (garage), for a short notice such as coins that arrived.
class IInfoNotice {
  public:
    // The title names the notice for the caller; the description is shown.
    virtual void ShowInfoNotice(const std::string& title, const std::string& description) = 0;

  protected:
    ~IInfoNotice() = default;
};

}  // namespace game
