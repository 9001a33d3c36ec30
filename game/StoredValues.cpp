/*
 * Reads numbers from the preference store and passes on only those within the caller's range. The
 * int and float readers share one warning path, and Flag is an int read limited to 0 and 1.
 * KeptFlag puts a cache keyed on the store's write count in front of Flag.
 */
#include "game/StoredValues.h"

#include "platform/core/Log.h"
#include "platform/engine/World.h"

#include <fmt/format.h>

#include <cmath>
#include <set>

namespace game {

int StoredValues::IntIn(std::string_view key, int minimum, int maximum, int fallback) {
    const int stored = platform::Preferences().GetInt(key, fallback);
    if (stored >= minimum && stored <= maximum) return stored;
    WarnOnce(key, std::to_string(stored), fmt::format("{} to {}", minimum, maximum),
             std::to_string(fallback));
    return fallback;
}

float StoredValues::FloatIn(std::string_view key, float minimum, float maximum, float fallback) {
    const float stored = platform::Preferences().GetFloat(key, fallback);
    // NaN and the infinities are turned away even when a bound is itself infinite.
    if (std::isfinite(stored) && stored >= minimum && stored <= maximum) return stored;
    WarnOnce(key, fmt::format("{}", stored), fmt::format("{} to {}", minimum, maximum),
             fmt::format("{}", fallback));
    return fallback;
}

bool StoredValues::Flag(std::string_view key, bool fallback) {
    return IntIn(key, 0, 1, fallback ? 1 : 0) == 1;
}

bool StoredValues::KeptFlag::Get() {
    const platform::PreferenceStore& store = platform::Preferences();
    // The write count alone would not tell two stores apart, so the address is compared too. The
    // first call finds a null store_ and therefore reads.
    if (&store != store_ || store.Writes() != writes_) {
        value_ = Flag(key_, fallback_);
        store_ = &store;
        writes_ = store.Writes();
    }
    return value_;
}

void StoredValues::WarnOnce(std::string_view key, const std::string& value, const std::string& range,
                            const std::string& used) {
    auto& warned = platform::EngineStatic<std::set<std::string, std::less<>>, struct WarnedTag>();
    // The value is part of the entry, so "key=2" warns once and a later "key=3" warns again.
    if (!warned.insert(fmt::format("{}={}", key, value)).second) return;
    platform::Log::Warning("Stored \"{}\" is {}, outside {}; using {}", key, value, range, used);
}

}  // namespace game
