#pragma once

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class GameObject;

// Named assets: JSON data files "<folder>/<name>.json" and templates registered by code. Both load
// once and stay cached for the engine's life. Loading a name that does not exist yields none.
class AssetLibrary {
  public:
    using TemplateBuilder = std::function<void(GameObject& root)>;

    explicit AssetLibrary(std::filesystem::path folder);
    ~AssetLibrary();
    AssetLibrary(const AssetLibrary&) = delete;
    AssetLibrary& operator=(const AssetLibrary&) = delete;

    const std::filesystem::path& folder() const { return folder_; }

    // Null, logged once, when the file is absent, unreadable or malformed.
    const nlohmann::json* LoadData(std::string_view name);
    // Holds a data asset given as JSON text in memory, served as if "<name>.json" held it (tests and
    // tools need no files). False, with an error, for malformed text or a name already loaded or held.
    bool RegisterData(std::string name, std::string_view jsonText);

    // The builder fills an inert root object named after the template on first load. A name may be a
    // resource path ("UI/ResumeOverlay"); the root then takes the path's last part as its name.
    void RegisterTemplate(std::string name, TemplateBuilder builder);
    GameObject* LoadTemplate(std::string_view name);
    bool HasTemplate(std::string_view name) const;

  private:
    std::filesystem::path folder_;
    std::map<std::string, std::unique_ptr<nlohmann::json>, std::less<>> data_;
    std::map<std::string, TemplateBuilder, std::less<>> builders_;
    std::map<std::string, GameObject*, std::less<>> templates_;
};

}  // namespace platform
