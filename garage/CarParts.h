#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class CarController;
}

namespace game {

// Helpers the customisation components of a car share.
class CarParts {
  public:
    CarParts() = delete;

    // The car's key prefix: the name of the root object above the component (the car instance, named
    // alike in the garage and the race), to which every per-car key appends its suffix.
    static std::string CarKeyPrefix(const platform::Component& part);
    static std::string CarKey(const platform::Component& part, std::string_view suffix);

    // The cached vehicle controller on the part's object or its ancestors, looked up again while empty.
    static platform::CarController* Controller(const platform::Component& part,
                                               platform::Ref<platform::CarController>& cache);

    // Whether `index` picks an entry of a list of `count`; otherwise one warning naming what was asked
    // for and false. Lists on a car can shrink with an update while stored choices stay.
    static bool InList(int index, std::size_t count, std::string_view what, const platform::Component& part);

    // Every component of type T on the part's object and below it, inactive ones included.
    template <typename T>
    static std::vector<platform::Ref<T>> AllBelow(const platform::Component& part) {
        std::vector<platform::Ref<T>> found;
        for (T* component : part.gameObject().GetComponentsInChildren<T>(true)) found.emplace_back(component);
        return found;
    }
};

}  // namespace game
