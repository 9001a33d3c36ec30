/*
 * Builds a table of clips by name from the data asset and answers lookups from it. The table
 * belongs to the current engine and is filled by the first Find or All that needs it. Both
 * accepted shapes of the asset end in AddClip, which alone decides whether an entry is usable.
 */
#include "platform/audio/AudioClips.h"

#include "platform/core/Log.h"
#include "platform/engine/World.h"

#include <nlohmann/json.hpp>

#include <map>
#include <string>

namespace platform {
namespace {

struct ClipCatalogue {
    bool loaded = false;
    // Sorted by name, which is also the order All returns.
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips;
};

// An hour: far beyond any clip of the game, and well inside a float.
constexpr double kLongestClipSeconds = 3600.0;

// `length` may be null when the entry has none.
void AddClip(ClipCatalogue& catalogue, const std::string& name, const nlohmann::json* length) {
    // The order matters: null and non-numbers are ruled out before get() reads the value. 0 and
    // 3600 pass, -1 and 3601 do not.
    const bool usable = length != nullptr && length->is_number() && length->get<double>() >= 0.0 &&
                        length->get<double>() <= kLongestClipSeconds;
    if (name.empty() || !usable) {
        Log::Warning("Audio clip entry '{}' needs a name and a length from 0 to {} seconds; skipped", name,
                     kLongestClipSeconds);
        return;
    }
    // A later entry of the same name replaces the earlier one.
    catalogue.clips[name] =
        std::make_shared<const AudioClip>(name, static_cast<float>(length->get<double>()));
}

const nlohmann::json* Member(const nlohmann::json& value, const char* key) {
    if (!value.is_object()) return nullptr;
    const auto found = value.find(key);
    return found == value.end() ? nullptr : &*found;
}

void Load(ClipCatalogue& catalogue) {
    // Set before reading, so an absent or malformed asset is tried once and not again on every
    // lookup.
    catalogue.loaded = true;
    const nlohmann::json* data = Assets().LoadData(AudioClips::kAssetName);
    if (data == nullptr) return;  // the asset library has said why
    if (data->is_array()) {
        for (const nlohmann::json& entry : *data) {
            const nlohmann::json* name = Member(entry, "name");
            AddClip(catalogue,
                    name != nullptr && name->is_string() ? name->get<std::string>() : std::string(),
                    Member(entry, "length"));
        }
    } else if (data->is_object()) {
        for (const auto& [name, value] : data->items()) {
            // For {"jump": 0.5} there is no member and 0.5 itself is passed on; for {"jump":
            // {"length": 0.5}} the inner number is. An object without a length is passed on whole
            // and refused as not a number.
            const nlohmann::json* nested = Member(value, "length");
            AddClip(catalogue, name, nested != nullptr ? nested : &value);
        }
    } else {
        Log::Warning("The audio clip list '{}' is neither an array nor an object", AudioClips::kAssetName);
    }
}

ClipCatalogue& Catalogue() {
    auto& catalogue = EngineStatic<ClipCatalogue>();
    if (!catalogue.loaded) Load(catalogue);
    return catalogue;
}

}  // namespace

std::shared_ptr<const AudioClip> AudioClips::Find(std::string_view name) {
    const auto& clips = Catalogue().clips;
    if (const auto found = clips.find(name); found != clips.end()) return found->second;
    Log::Warning("Audio clip '{}' not found", name);
    return nullptr;
}

std::vector<std::shared_ptr<const AudioClip>> AudioClips::All() {
    std::vector<std::shared_ptr<const AudioClip>> all;
    for (const auto& [name, clip] : Catalogue().clips) all.push_back(clip);
    return all;
}

}  // namespace platform
