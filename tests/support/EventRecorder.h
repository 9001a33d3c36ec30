#pragma once

#include "platform/engine/Engine.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <tuple>
#include <type_traits>
#include <vector>

namespace test_support {

// What a recorder keeps of one argument: engine objects (components, game objects) by address, other
// values by copy.
template <typename Arg>
using Recorded = std::conditional_t<std::is_base_of_v<platform::Object, std::remove_cvref_t<Arg>>,
                                    const std::remove_cvref_t<Arg>*, std::remove_cvref_t<Arg>>;

// Records each raise of an engine event: the frame it came in and its arguments. The subscription
// lives as long as the event (which belongs to the engine) and shares the record, so a recorder may
// be made and dropped at any point of a test.
template <typename... Args>
class EventRecorder {
  public:
    struct Raise {
        std::uint64_t frame = 0;
        std::tuple<Recorded<Args>...> args;
    };

    explicit EventRecorder(platform::Event<Args...>& event) {
        event.Subscribe([raises = raises_](Args... args) {
            raises->push_back({platform::Engine::Current().Clock().frameCount, {Record<Args>(args)...}});
        });
    }

    std::size_t count() const { return raises_->size(); }
    const std::vector<Raise>& raises() const { return *raises_; }
    // The frames of the raises, in order.
    std::vector<std::uint64_t> frames() const {
        std::vector<std::uint64_t> frames;
        for (const Raise& raise : *raises_) frames.push_back(raise.frame);
        return frames;
    }
    // Argument N of the last raise; throws when there was none.
    template <std::size_t N>
    const auto& last() const {
        return std::get<N>(raises_->at(raises_->size() - 1).args);
    }
    void Clear() { raises_->clear(); }

  private:
    template <typename Arg>
    static Recorded<Arg> Record(Arg& arg) {
        if constexpr (std::is_pointer_v<Recorded<Arg>>) {
            return &arg;
        } else {
            return arg;
        }
    }

    std::shared_ptr<std::vector<Raise>> raises_ = std::make_shared<std::vector<Raise>>();
};

template <typename... Args>
EventRecorder(platform::Event<Args...>&) -> EventRecorder<Args...>;

}  // namespace test_support
