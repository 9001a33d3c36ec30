#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

// The 32 named layers of the project. Layer names map to indexes and masks.
class LayerTable {
  public:
    static constexpr int kLayerCount = 32;
    static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

    LayerTable();

    // Names a layer; an index outside 0..31 is ignored.
    void Define(int index, std::string name);
    // -1 for an unknown name.
    int NameToLayer(std::string_view name) const;
    // Empty for an unnamed layer or a bad index.
    std::string_view LayerToName(int index) const;
    // Bits of the named layers; unknown names add nothing.
    std::uint32_t GetMask(std::initializer_list<std::string_view> names) const;

    static std::uint32_t MaskOf(int layer) { return layer >= 0 && layer < kLayerCount ? 1u << layer : 0u; }

  private:
    std::array<std::string, kLayerCount> names_;
};

}  // namespace platform
