#pragma once

#include <memory>
#include <typeindex>
#include <unordered_map>

namespace platform {

// Storage for what the game would keep in statics (singleton instances, static events, per-process
// flags). It belongs to the engine, so a new engine starts from a clean state. Values are created
// on first use; Tag tells apart two values of one type.
class EngineStatics {
  public:
    template <typename T, typename Tag = T>
    T& Get() {
        auto& slot = values_[std::type_index(typeid(Key<T, Tag>))];
        if (!slot) slot = std::make_unique<Holder<T>>();
        return static_cast<Holder<T>&>(*slot).value;
    }

    void Clear() { values_.clear(); }

  private:
    template <typename T, typename Tag>
    struct Key {};
    struct HolderBase {
        virtual ~HolderBase() = default;
    };
    template <typename T>
    struct Holder final : HolderBase {
        T value{};
    };

    std::unordered_map<std::type_index, std::unique_ptr<HolderBase>> values_;
};

}  // namespace platform
