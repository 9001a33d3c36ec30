#pragma once

#include "platform/core/Color.h"
#include "platform/store/PreferenceStore.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The value encodings that several parts of the game share in the preference store.
//
// A boolean is an int: 1 is true, any other int is false.
// A colour is the Base64 text (standard alphabet, '=' padding) of 17 bytes: a tag byte 0, then red, green,
// blue and alpha as little-endian IEEE 32-bit floats.
class PreferenceCodec {
  public:
    // A missing key, or one that holds no int (nor a text that reads as one), reads as the default.
    static bool GetBool(const PreferenceStore& store, std::string_view key, bool defaultValue);
    static void SetBool(PreferenceStore& store, std::string_view key, bool value);

    // A missing key, one that holds no string, or text that is not Base64 reads as the default.
    static Color GetColor(const PreferenceStore& store, std::string_view key, Color defaultValue);
    static void SetColor(PreferenceStore& store, std::string_view key, Color value);

    static std::string EncodeColor(Color value);
    // Empty when the text is not Base64. Base64 that holds fewer than four floats after a 0 tag byte, or
    // another tag (a format we cannot read), gives (0, 0, 0, 0); bytes after the fourth float are ignored.
    static std::optional<Color> DecodeColor(std::string_view text);
};

}  // namespace platform
