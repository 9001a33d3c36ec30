#pragma once

#include "platform/engine/Event.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct SceneInfo {
    int buildIndex = -1;
    std::string name;
};

// Progress of an asynchronous load. The scene activates at the end of the frame in which progress
// reaches 0.9 while activation is allowed; then progress is 1 and the load is done.
struct AsyncLoad {
    // Progress at which the loaded scene waits for activation.
    static constexpr float kReadyToActivate = 0.9f;

    float progress = 0.0f;
    bool isDone = false;
    bool allowSceneActivation = true;
};

// The build list and the single-mode loads. A builder creates the scene's objects; the engine holds
// their callbacks back while it runs and awakens them afterwards in creation order.
class SceneManager {
  public:
    using Builder = std::function<void()>;

    // Appends a scene to the build list; its index is its position.
    void AddToBuild(std::string name, Builder builder);
    int sceneCountInBuildSettings() const { return static_cast<int>(scenes_.size()); }
    std::optional<SceneInfo> SceneAt(int buildIndex) const;
    std::optional<SceneInfo> SceneNamed(std::string_view name) const;

    // The load takes effect at the end of the current frame. An unknown scene logs an error.
    void LoadScene(int buildIndex);
    void LoadScene(std::string_view name);
    std::shared_ptr<AsyncLoad> LoadSceneAsync(int buildIndex);
    std::shared_ptr<AsyncLoad> LoadSceneAsync(std::string_view name);

    const SceneInfo& ActiveScene() const { return active_; }

    // Raised after a scene's objects were awakened, before their Start.
    Event<const SceneInfo&> sceneLoaded;

  private:
    friend class Engine;
    struct Entry {
        std::string name;
        Builder builder;
    };
    struct Pending {
        int buildIndex;
        std::shared_ptr<AsyncLoad> progress;  // null for a synchronous load
    };

    std::shared_ptr<AsyncLoad> Request(std::optional<SceneInfo> scene, std::string_view what, bool async);
    // Advances an asynchronous load; returns the scene to activate now, if any.
    std::optional<int> TakeDueLoad();

    std::vector<Entry> scenes_;
    std::optional<Pending> pending_;
    SceneInfo active_;
};

}  // namespace platform
