/*
 * Translates booleans and colours to and from the ints and strings that a PreferenceStore holds. A
 * colour is laid out as bytes by EncodeColor and turned into text by EncodeBase64; DecodeColor
 * runs the same path backwards through DecodeBase64 and ReadFloat. Text that fails to decode gives
 * the caller's default, while decodable text of the wrong shape gives a clear colour. The
 * functions keep no state of their own.
 */
#include "platform/store/PreferenceCodec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::uint8_t kColorTag = 0;
// One tag byte plus four floats of 4 bytes; as text this takes (17 + 2) / 3 * 4 = 24 characters.
constexpr std::size_t kColorBytes = 17;
// Never valid Base64 (its length is not a multiple of four), so a missing key decodes to "no colour".
constexpr std::string_view kNotBase64 = "!";

std::string EncodeBase64(const std::uint8_t* bytes, std::size_t size) {
    std::string text;
    text.reserve((size + 2) / 3 * 4);
    for (std::size_t i = 0; i < size; i += 3) {
        // The last group may have only one or two bytes; the missing ones stay zero in group.
        const std::size_t count = std::min<std::size_t>(3, size - i);
        std::uint32_t group = static_cast<std::uint32_t>(bytes[i]) << 16;
        if (count > 1) group |= static_cast<std::uint32_t>(bytes[i + 1]) << 8;
        if (count > 2) group |= bytes[i + 2];
        for (std::size_t digit = 0; digit < 4; ++digit) {
            // count bytes need count + 1 digits, and '=' fills the rest: the single byte 0xFF
            // gives digits 63 and 48, so "/w==".
            text += digit <= count ? kAlphabet[(group >> (18 - 6 * digit)) & 0x3F] : '=';
        }
    }
    return text;
}

// Gives -1 for a character outside the alphabet. That includes '=', which is how padding in the
// wrong place gets rejected.
int DigitValue(char digit) {
    const std::size_t position = kAlphabet.find(digit);
    return position == std::string_view::npos ? -1 : static_cast<int>(position);
}

// Strict decoding: length a multiple of four, '=' only as the last one or two characters, no whitespace.
std::optional<std::vector<std::uint8_t>> DecodeBase64(std::string_view text) {
    // Empty text passes and decodes to zero bytes, which is not the same as a failure.
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        const std::size_t digits = last ? 4 - padding : 4;
        std::uint32_t group = 0;
        for (std::size_t digit = 0; digit < 4; ++digit) {
            // Padding positions count as zero bits and are not looked up, since DigitValue would
            // refuse them.
            const int value = digit < digits ? DigitValue(text[i + digit]) : 0;
            if (value < 0) return std::nullopt;
            group = (group << 6) | static_cast<std::uint32_t>(value);
        }
        // Yields one byte fewer than there are digits: 4 give 3, 3 give 2, 2 give 1. Bits left
        // over below the last byte are dropped.
        for (std::size_t byte = 0; byte + 1 < digits; ++byte) {
            bytes.push_back(static_cast<std::uint8_t>(group >> (16 - 8 * byte)));
        }
    }
    return bytes;
}

void AppendFloat(std::array<std::uint8_t, kColorBytes>& bytes, std::size_t offset, float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    // Shifting puts the low byte first on any host: 1.0f, bits 0x3F800000, is stored as 00 00 80
    // 3F.
    for (std::size_t i = 0; i < 4; ++i) bytes[offset + i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

// The caller must have checked that four bytes exist from offset on, as nothing is checked here.
float ReadFloat(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(bytes[offset + i]) << (8 * i);
    return std::bit_cast<float>(bits);
}

}  // namespace

bool PreferenceCodec::GetBool(const PreferenceStore& store, std::string_view key, bool defaultValue) {
    // A stored 2 reads as false even when the default is true; the default counts only if GetInt
    // falls back to it.
    return store.GetInt(key, defaultValue ? 1 : 0) == 1;
}

void PreferenceCodec::SetBool(PreferenceStore& store, std::string_view key, bool value) {
    store.SetInt(key, value ? 1 : 0);
}

Color PreferenceCodec::GetColor(const PreferenceStore& store, std::string_view key, Color defaultValue) {
    return DecodeColor(store.GetString(key, kNotBase64)).value_or(defaultValue);
}

void PreferenceCodec::SetColor(PreferenceStore& store, std::string_view key, Color value) {
    store.SetString(key, EncodeColor(value));
}

std::string PreferenceCodec::EncodeColor(Color value) {
    // Sets the first byte to the tag; the floats then start at 1, 5, 9 and 13, offsets that
    // DecodeColor must match.
    std::array<std::uint8_t, kColorBytes> bytes{kColorTag};
    AppendFloat(bytes, 1, value.r);
    AppendFloat(bytes, 5, value.g);
    AppendFloat(bytes, 9, value.b);
    AppendFloat(bytes, 13, value.a);
    return EncodeBase64(bytes.data(), bytes.size());
}

std::optional<Color> PreferenceCodec::DecodeColor(std::string_view text) {
    const std::optional<std::vector<std::uint8_t>> bytes = DecodeBase64(text);
    if (!bytes) return std::nullopt;
    // The size test comes first because front() on an empty vector is undefined.
    if (bytes->size() < kColorBytes || bytes->front() != kColorTag) return Color::Clear();
    return Color{ReadFloat(*bytes, 1), ReadFloat(*bytes, 5), ReadFloat(*bytes, 9), ReadFloat(*bytes, 13)};
}

}  // namespace platform
