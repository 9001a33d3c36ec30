#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace platform {

// Storage for what the game would keep in statics (singleton instances, static events, per-process
// flags). It belongs to the engine, so a new engine starts from a clean state. Values are created
// on first use; Tag tells apart two values of one type.
class EngineStatics {
  public:
    template <typename T, typename Tag = T>
    T& Get() {
        // Game code asks for these every step: a slot per type, found by index instead of a hash.
        const std::size_t index = SlotOf<T, Tag>();
        if (index >= values_.size()) values_.resize(index + 1);
        auto& slot = values_[index];
        if (!slot) slot = std::make_unique<Holder<T>>();
        return static_cast<Holder<T>&>(*slot).value;
    }

    void Clear() { values_.clear(); }

  private:
    struct HolderBase {
        virtual ~HolderBase() = default;
    };
    template <typename T>
    struct Holder final : HolderBase {
        T value{};
    };

    // Slot numbers are handed out once per process, to each type and tag on its first use.
    static std::size_t NextSlot();
    template <typename T, typename Tag>
    static std::size_t SlotOf() {
        static const std::size_t slot = NextSlot();
        return slot;
    }

    std::vector<std::unique_ptr<HolderBase>> values_;
};

}  // namespace platform
