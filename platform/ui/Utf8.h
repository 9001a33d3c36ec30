#pragma once

#include <cstdint>
#include <string_view>

namespace platform::utf8 {

inline constexpr std::uint32_t kReplacement = 0xFFFD;

// The code point of UTF-8 text at `index`, which it moves past it. A malformed or truncated sequence
// gives U+FFFD and skips one byte, so any bytes decode without reading past the end.
inline std::uint32_t Next(std::string_view text, std::size_t& index) {
    const auto byte = [&](std::size_t at) { return static_cast<std::uint8_t>(text[at]); };
    const std::uint8_t lead = byte(index);
    const int length = lead < 0x80           ? 1
                       : (lead >> 5) == 0x6  ? 2
                       : (lead >> 4) == 0xE  ? 3
                       : (lead >> 3) == 0x1E ? 4
                                             : 0;
    if (length == 0 || index + static_cast<std::size_t>(length) > text.size()) {
        ++index;
        return kReplacement;
    }
    std::uint32_t codepoint = length == 1 ? lead : lead & (0x7Fu >> length);
    for (int next = 1; next < length; ++next) {
        const std::uint8_t continuation = byte(index + static_cast<std::size_t>(next));
        if ((continuation >> 6) != 0x2) {
            ++index;
            return kReplacement;
        }
        codepoint = (codepoint << 6) | (continuation & 0x3Fu);
    }
    index += static_cast<std::size_t>(length);
    return codepoint > 0x10FFFF ? kReplacement : codepoint;
}

}  // namespace platform::utf8
