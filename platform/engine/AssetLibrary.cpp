/*
 * Two kinds of asset are served by name, each through its own cache. Data comes from a JSON file
 * in the folder or from text registered in memory, and is parsed once. Templates are built by the
 * current engine from a registered builder at the first load, after which the same object is
 * returned.
 */
#include "platform/engine/AssetLibrary.h"

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace platform {

AssetLibrary::AssetLibrary(std::filesystem::path folder) : folder_(std::move(folder)) {}

// Defined here, where nlohmann::json is a complete type, as deleting the values in data_ requires.
AssetLibrary::~AssetLibrary() = default;

const nlohmann::json* AssetLibrary::LoadData(std::string_view name) {
    // The cached pointer may be null: a name that failed before gives null again with no new
    // message and no file access.
    if (const auto cached = data_.find(name); cached != data_.end()) return cached->second.get();
    // Names are asset names, never paths: anything that could leave the folder is refused.
    const bool plainName =
        !name.empty() && name.find_first_of("/\\") == std::string_view::npos && name != "." && name != "..";
    std::unique_ptr<nlohmann::json> parsed;
    const std::filesystem::path file = folder_ / (std::string(name) + ".json");
    // Selects the overload that does not throw, so a file that cannot be examined counts as
    // missing.
    std::error_code error;
    if (!plainName) {
        Log::Error("Asset name '{}' is not a plain name; nothing is loaded", name);
    } else if (!std::filesystem::is_regular_file(file, error)) {
        // Cached as missing below, so this is said once per engine.
        Log::Warning("Asset '{}' is missing: no file {}", name, file.string());
    } else {
        std::ifstream stream(file);
        // The false turns exceptions off; bad JSON then comes back as a discarded value.
        auto value = nlohmann::json::parse(stream, nullptr, false);
        if (value.is_discarded()) {
            Log::Error("Asset '{}' is not valid JSON: {}", name, file.string());
        } else {
            parsed = std::make_unique<nlohmann::json>(std::move(value));
        }
    }
    // Failures are stored too, as null. Each value has its own heap allocation, so returned
    // pointers stay valid while the map grows.
    return data_.emplace(std::string(name), std::move(parsed)).first->second.get();
}

bool AssetLibrary::RegisterData(std::string name, std::string_view jsonText) {
    // A failed LoadData also counts as loaded, so data must be registered before the name is first
    // asked for.
    if (data_.find(name) != data_.end()) {
        Log::Error("Asset '{}' is already loaded; the data given in memory is ignored", name);
        return false;
    }
    auto value = nlohmann::json::parse(jsonText, nullptr, false);
    if (value.is_discarded()) {
        Log::Error("Asset '{}' given in memory is not valid JSON", name);
        // Nothing is stored here, so the name can still be registered again or loaded from its
        // file.
        return false;
    }
    data_.emplace(std::move(name), std::make_unique<nlohmann::json>(std::move(value)));
    return true;
}

// Replaces an earlier builder of that name, but a template already built stays in the cache and is
// still the one returned.
void AssetLibrary::RegisterTemplate(std::string name, TemplateBuilder builder) {
    builders_[std::move(name)] = std::move(builder);
}

bool AssetLibrary::HasTemplate(std::string_view name) const {
    return builders_.find(name) != builders_.end();
}

GameObject* AssetLibrary::LoadTemplate(std::string_view name) {
    if (const auto cached = templates_.find(name); cached != templates_.end()) return cached->second;
    const auto builder = builders_.find(name);
    // An unknown name is not cached, so registering it later still works.
    if (builder == builders_.end()) return nullptr;
    // A template registered under a resource path ("UI/ResumeOverlay") is named after its last part.
    const std::string_view leaf = name.substr(name.find_last_of('/') + 1);
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so leaf is the whole name.
    GameObject& root = Engine::Current().BuildTemplate(std::string(leaf), builder->second);
    // The key is the full name, which keeps "A/Panel" and "B/Panel" apart although both objects
    // are named "Panel".
    templates_.emplace(std::string(name), &root);
    return &root;
}

}  // namespace platform
