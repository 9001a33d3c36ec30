#pragma once

#include "platform/engine/Component.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

// Drives an element's animation by named triggers. The animation clips themselves are scene data
// that the front end plays; this model keeps what code asked for: which triggers are set, how often
// each was fired, and the name of the state being played.
class Animator final : public Component {
  public:
    Animator() = default;

    // Sets the trigger until it is reset or consumed and counts the call.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    int TriggerCount(std::string_view name) const;
    // Clears a set trigger and says whether it was set, as a state transition takes it.
    bool ConsumeTrigger(std::string_view name);

    const std::string& stateName() const { return stateName_; }
    void Play(std::string stateName) { stateName_ = std::move(stateName); }

  private:
    struct Trigger {
        bool set = false;
        int count = 0;
    };

    std::map<std::string, Trigger, std::less<>> triggers_;
    std::string stateName_;
};

}  // namespace platform
