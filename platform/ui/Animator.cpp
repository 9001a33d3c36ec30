/*
 * Keeps a set flag and a running count for each trigger name. An entry appears with the first
 * SetTrigger of a name, and until then the queries answer unset and 0.
 */
#include "platform/ui/Animator.h"

namespace platform {

void Animator::SetTrigger(std::string_view name) {
    auto found = triggers_.find(name);
    if (found == triggers_.end()) found = triggers_.emplace(std::string(name), Trigger{}).first;
    found->second.set = true;
    ++found->second.count;
}

void Animator::ResetTrigger(std::string_view name) {
    // The count stays as it is, and an unknown name gets no entry.
    if (const auto found = triggers_.find(name); found != triggers_.end()) found->second.set = false;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    const auto found = triggers_.find(name);
    return found != triggers_.end() && found->second.set;
}

int Animator::TriggerCount(std::string_view name) const {
    const auto found = triggers_.find(name);
    return found != triggers_.end() ? found->second.count : 0;
}

bool Animator::ConsumeTrigger(std::string_view name) {
    // Read first, because the reset below would wipe the answer.
    const bool wasSet = IsTriggerSet(name);
    ResetTrigger(name);
    return wasSet;
}

}  // namespace platform
