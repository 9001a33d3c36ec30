/*
 * Holds the build list and at most one pending load. The load calls only look a scene up and
 * record the request, so nothing is built here. TakeDueLoad then moves that request forward one
 * step per call and hands back the build index once the scene may activate, which clears the
 * request.
 */
#include "platform/engine/SceneManager.h"

#include "platform/core/Log.h"

#include <algorithm>

namespace platform {
namespace {

// An asynchronous load is ready on the third TakeDueLoad call: 0.3, 0.6, then 0.9.
constexpr float kAsyncProgressPerFrame = 0.3f;

}  // namespace

void SceneManager::AddToBuild(std::string name, Builder builder) {
    scenes_.push_back({std::move(name), std::move(builder)});
}

std::optional<SceneInfo> SceneManager::SceneAt(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) return std::nullopt;
    return SceneInfo{buildIndex, scenes_[static_cast<std::size_t>(buildIndex)].name};
}

std::optional<SceneInfo> SceneManager::SceneNamed(std::string_view name) const {
    // With duplicate names the earliest entry wins; later ones can be reached by index only.
    const auto found =
        std::find_if(scenes_.begin(), scenes_.end(), [&](const Entry& e) { return e.name == name; });
    if (found == scenes_.end()) return std::nullopt;
    return SceneInfo{static_cast<int>(found - scenes_.begin()), found->name};
}

void SceneManager::LoadScene(int buildIndex) {
    Request(SceneAt(buildIndex), std::to_string(buildIndex), false);
}

void SceneManager::LoadScene(std::string_view name) {
    Request(SceneNamed(name), name, false);
}

std::shared_ptr<AsyncLoad> SceneManager::LoadSceneAsync(int buildIndex) {
    return Request(SceneAt(buildIndex), std::to_string(buildIndex), true);
}

std::shared_ptr<AsyncLoad> SceneManager::LoadSceneAsync(std::string_view name) {
    return Request(SceneNamed(name), name, true);
}

std::shared_ptr<AsyncLoad> SceneManager::Request(std::optional<SceneInfo> scene, std::string_view what,
                                                 bool async) {
    // A failed look-up leaves an earlier pending request in place.
    if (!scene) {
        Log::Error("Scene '{}' couldn't be loaded because it is not in the build list", what);
        return nullptr;
    }
    // A later request replaces one that has not activated yet.
    pending_ = Pending{scene->buildIndex, async ? std::make_shared<AsyncLoad>() : nullptr};
    // Null for a synchronous load too, so null alone does not mean failure.
    return pending_->progress;
}

std::optional<int> SceneManager::TakeDueLoad() {
    if (!pending_) return std::nullopt;
    if (AsyncLoad* load = pending_->progress.get()) {
        load->progress = std::min(AsyncLoad::kReadyToActivate, load->progress + kAsyncProgressPerFrame);
        // While activation is disallowed the request stays pending at 0.9, and a later call
        // activates it once the flag is set.
        if (load->progress < AsyncLoad::kReadyToActivate || !load->allowSceneActivation) return std::nullopt;
    }
    const int index = pending_->buildIndex;
    if (pending_->progress) {
        pending_->progress->progress = 1.0f;
        pending_->progress->isDone = true;
    }
    pending_.reset();
    return index;
}

}  // namespace platform
