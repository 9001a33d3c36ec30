/*
 * Ties a part to its car without keeping state: the root object's name serves as key prefix and in
 * warnings, and the caller owns the controller cache.
 */
#include "garage/CarParts.h"

#include "platform/core/Log.h"
#include "platform/engine/GameObject.h"
#include "platform/vehicle/CarController.h"

namespace game {

// Renaming the root, or parenting the car under another object, changes the prefix, and choices
// stored before are no longer found.
std::string CarParts::CarKeyPrefix(const platform::Component& part) {
    return part.transform().root().gameObject().name();
}

std::string CarParts::CarKey(const platform::Component& part, std::string_view suffix) {
    std::string key = CarKeyPrefix(part);
    key += suffix;
    return key;
}

platform::CarController* CarParts::Controller(const platform::Component& part,
                                              platform::Ref<platform::CarController>& cache) {
    if (!cache) cache = part.GetComponentInParent<platform::CarController>(true);
    return cache.Get();
}

bool CarParts::InList(int index, std::size_t count, std::string_view what, const platform::Component& part) {
    // With 3 entries, 0 to 2 pass while -1 and 3 warn, so a caller that uses -1 for none has to
    // test for it first.
    if (index >= 0 && static_cast<std::size_t>(index) < count) return true;
    platform::Log::Warning("{} of car '{}': {} index {} is outside its list of {}", part.gameObject().name(),
                           CarKeyPrefix(part), what, index, count);
    return false;
}

}  // namespace game
