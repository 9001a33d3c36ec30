#pragma once

#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"

#include <functional>
#include <utility>
#include <vector>

namespace game {

// Click listeners that a component adds to buttons it does not own, so that it can take them off
// again when it goes (a listener would otherwise call a destroyed component). A copy of the component
// starts with none: the listeners it would inherit belong to the original.
class ButtonListeners {
  public:
    ButtonListeners() = default;
    ButtonListeners(const ButtonListeners&) {}
    ButtonListeners& operator=(const ButtonListeners&) { return *this; }

    // An empty reference adds nothing.
    void Add(const platform::Ref<platform::Button>& button, std::function<void()> onClick) {
        if (!button) return;
        listeners_.push_back({button, button->onClick().Subscribe(std::move(onClick))});
    }

    void RemoveAll() {
        for (auto& [button, id] : listeners_) {
            if (button) button->onClick().Unsubscribe(id);
        }
        listeners_.clear();
    }

  private:
    std::vector<std::pair<platform::Ref<platform::Button>, platform::SubscriptionId>> listeners_;
};

}  // namespace game
