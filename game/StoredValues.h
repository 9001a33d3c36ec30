#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace platform {
class PreferenceStore;
}

namespace game {

// Reads of stored values that have a range: what an older version, another tool or a damaged store
// left outside it is not taken. The reader gets its default instead, and the player's log one warning
// naming the key, the value and the default, once per key and value in a session, however often the
// value is read (a volume every frame, a car's choices at every display). The stored value is left as
// it is. A missing key reads as the default without a word, as everywhere.
class StoredValues {
  public:
    StoredValues() = delete;

    // The int under `key` when it lies in minimum..maximum, else `fallback`.
    static int IntIn(std::string_view key, int minimum, int maximum, int fallback);
    // The float under `key` when it is a number in minimum..maximum, else `fallback`.
    static float FloatIn(std::string_view key, float minimum, float maximum, float fallback);
    // A stored switch: 1 on, 0 off; any other int gives `fallback`.
    static bool Flag(std::string_view key, bool fallback);
    // A stored volume, 0 to 1.
    static float Volume(std::string_view key, float fallback) { return FloatIn(key, 0.0f, 1.0f, fallback); }

    // A switch asked for every frame: the same answer as Flag(key, fallback), read again only once the
    // store took a write since.
    class KeptFlag {
      public:
        KeptFlag(std::string key, bool fallback) : key_(std::move(key)), fallback_(fallback) {}
        bool Get();

      private:
        std::string key_;
        bool fallback_;
        bool value_ = false;
        const platform::PreferenceStore* store_ = nullptr;  // none read yet
        std::uint64_t writes_ = 0;
    };

  private:
    static void WarnOnce(std::string_view key, const std::string& value, const std::string& range,
                         const std::string& used);
};

}  // namespace game
