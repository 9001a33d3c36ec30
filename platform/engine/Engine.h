#pragma once

#include "platform/core/Log.h"
#include "platform/core/RandomSource.h"
#include "platform/engine/AssetLibrary.h"
#include "platform/engine/ChangeCount.h"
#include "platform/engine/DelayedCalls.h"
#include "platform/engine/EngineStatics.h"
#include "platform/engine/EngineSystem.h"
#include "platform/engine/FrameClock.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LayerTable.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/Math.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/engine/SceneManager.h"
#include "platform/store/PreferenceStore.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Where the host (a window, or the headless runner) has the application: in front with the player's
// focus; in front without it (another window on top, frames keep running); in the background (the
// host runs no frames).
enum class ApplicationPresence { Focused, Unfocused, Background };

// The engine: owns the objects, the frame loop, the clocks, scenes, routines and the process-wide
// services. One engine exists at a time (tests make one per test); Engine::Current() reaches it.
//
// A frame (Step) runs: the presence notifications of a cover taken or given up since the last frame;
// clocks; the tasks other threads posted to the main thread; fixed steps of 0.02 s game time from an
// accumulator (pending Starts, FixedUpdate, physics systems, physics-step routines); pending Starts;
// Update; routines; delayed calls; LateUpdate; late-frame systems; end-of-frame routines; deferred
// destruction; a due scene load; the preference commit. Within a phase components run in creation order.
// Exceptions from any callback are logged with the component and callback and the frame carries on.
class Engine {
  public:
    struct Options {
        std::unique_ptr<PreferenceStore> preferences;  // in-memory store when null
        std::filesystem::path assetFolder;
        std::uint64_t randomSeed = RandomSource::kDefaultSeed;
    };

    explicit Engine(Options options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Throws std::logic_error when no engine exists. Inline: the game asks for it thousands of times a
    // frame (the clock, the world, the seams).
    static Engine& Current() {
        if (current_ == nullptr) ThrowNoEngine();
        return *current_;
    }
    static bool Exists();

    void Step(double realDeltaSeconds);

    FrameClock& Clock() { return clock_; }
    const FrameClock& Clock() const { return clock_; }
    SceneManager& Scenes() { return scenes_; }
    RandomSource& Random() { return random_; }
    PreferenceStore& Preferences() { return *preferences_; }
    LayerTable& Layers() { return layers_; }
    AssetLibrary& Assets() { return assets_; }
    EngineStatics& Statics() { return statics_; }
    RoutineScheduler& Routines() { return routines_; }
    DelayedCalls& Calls() { return calls_; }
    // Where other threads post work for the main thread; see MainThreadQueue.
    const std::shared_ptr<MainThreadQueue>& MainThread() const { return mainThread_; }

    template <typename T, typename... Args>
    T& AddSystem(Args&&... args);
    template <typename T>
    T* GetSystem() const;

    // Objects.
    GameObject& CreateObject(std::string name);
    GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject& Instantiate(const GameObject& original, Vec3 position, Quat rotation,
                            Transform* parent = nullptr);
    // As above, at the scene root, with `prepare` run on the copy before any of its components wakes
    // (as a builder sets fields before its objects wake).
    GameObject& Instantiate(const GameObject& original, Vec3 position, Quat rotation,
                            const std::function<void(GameObject& copy)>& prepare);
    // Destruction happens at the end of the frame, or once `delaySeconds` of game time have passed.
    void Destroy(Object& object, double delaySeconds = 0.0);
    void DontDestroyOnLoad(GameObject& object);
    GameObject& BuildTemplate(std::string name, const AssetLibrary::TemplateBuilder& builder);
    // Live (non-template) objects in creation order; entries may be null until the frame ends.
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects_; }
    // A count of the changes to what look-ups by type, name or tag see: objects and components made,
    // marked for destruction or destroyed, activated or deactivated, enabled or disabled, renamed,
    // retagged, moved to another layer or to another parent. A look-up made while the count stays the
    // same gives the same answer (see KeptLookUp, and the physics world's sweeps, which filter by layer).
    std::uint64_t SceneChanges() const { return sceneChanges_; }

    // Application state.
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    // The host's one call for focus and background changes, between frames. It raises what the change
    // implies, in this order: leaving, focus lost, then paused; returning, unpaused, then focus
    // regained. Coming back from the background, `secondsAway` (the real time spent there, as the
    // host measured it) reaches the real-time clock before the first notification; the host leaves
    // it out of the next Step, so no frame's unscaled delta carries it.
    void SetPresence(ApplicationPresence presence, double secondsAway = 0.0);
    // The host's presence, as last set.
    ApplicationPresence Presence() const { return presence_; }
    // A screen of the application's own in front of the game (a full-screen ad) takes it from the game
    // as another app would: from the next frame on the game is told it lost the focus and is paused, as
    // in the background, until the last cover is taken away. The host keeps stepping frames meanwhile;
    // such a frame advances the real-time clock only: no game or unscaled time passes, so nothing moves,
    // and waits on real time still end. A trip of the host to the background and back tells the
    // covered game nothing. Each Cover needs its Uncover; both may come from any thread.
    void Cover();
    void Uncover();
    bool Covered() const { return covers_.load() > 0; }
    // Commits the store durably; the runner calls it when it quits. False when that failed (logged).
    bool SavePreferences();

    // Runs a callback of a component, logging an exception instead of letting it escape.
    template <typename F>
    void Guard(const Component& component, const char* callback, F&& call);

  private:
    friend class GameObject;
    friend class Transform;
    friend class Component;

    enum class CreationMode { Live, Deferred, Inert };
    class ModeScope;

    // Called by objects and components when their state changes.
    void NoteSceneChange() { ++sceneChanges_; }
    void OnComponentAttached(Component& component);
    void OnActiveChanged(GameObject& object);
    void OnEnabledChanged(Component& component);
    void OnParentChanged(GameObject& object);
    void Sleep(Component& component, FrameCallback callback, const ChangeCount& changes);

    void RefreshActivation(GameObject& object, bool parentActive);
    void NotifyActivation(GameObject& object, bool active);
    // Sets the hierarchy flags of a tree without callbacks (copies are built that way).
    void MarkHierarchy(GameObject& object, bool parentActive);
    void AwakeAndEnable(Component& component);
    static bool IsDoomed(const Component& component);
    // Listed for a Start in the next pass (at most once).
    bool WaitsForStart(const Component& component) const;
    void Disable(Component& component);
    void AwakenSince(std::size_t firstObjectSlot);

    GameObject& CopyTree(const GameObject& original);
    void DestroyNow(Object& object);
    void DestroyObjectTree(GameObject& root);
    void DestroyComponent(Component& component);
    bool Release(Component& component);
    void ProcessDestroys();
    void ActivateScene(int buildIndex);
    void RunPendingStarts();
    void Compact();
    void NotifyPaused(bool paused);
    void NotifyFocus(bool focused);
    // Tells the game what changed since it last heard: the host's presence, or the background while a
    // cover is up.
    void NotifyPresence();

    template <typename Callback>
    void ForEachActive(const char* name, FrameCallback hook, Callback callback);
    template <typename Callback>
    void ForEachSystem(Callback callback);

    [[noreturn]] static void ThrowNoEngine();
    // Logs the exception being handled, thrown by the callback of the component (out of line, so that a
    // guarded call costs its caller nothing more than the call).
    static void LogCallbackFailure(const Component& component, const char* callback);

    static Engine* current_;

    FrameClock clock_;
    SceneManager scenes_;
    RandomSource random_;
    std::unique_ptr<PreferenceStore> preferences_;
    LayerTable layers_;
    AssetLibrary assets_;
    EngineStatics statics_;
    RoutineScheduler routines_;
    DelayedCalls calls_;
    std::shared_ptr<MainThreadQueue> mainThread_ = std::make_shared<MainThreadQueue>();
    std::vector<std::unique_ptr<EngineSystem>> systems_;

    std::vector<std::unique_ptr<GameObject>> objects_;  // creation order; null once destroyed
    std::vector<std::unique_ptr<GameObject>> templates_;
    std::vector<Component*> components_;  // live non-transform components
    // A component in the list of a frame hook: whether the passes call it (started and enabled), and
    // the count it sleeps on in that hook (null: awake). A pass reads the entry alone to skip it.
    struct FrameEntry {
        Component* component = nullptr;
        const ChangeCount* wakesOn = nullptr;
        std::uint64_t sleptAt = 0;
        bool runs = false;
    };
    // For each frame hook, the live components whose class overrides it, in creation order (null once
    // let go, until the end of the frame): a pass walks only those that may want the call.
    std::array<std::vector<FrameEntry>, kFrameCallbackCount> frameLists_;
    // The component's entry in a frame list; null when it is not listed there.
    FrameEntry* FrameEntryOf(const Component& component, std::size_t list);
    // Whether the frame passes call the component, in each list it is in.
    void SetRunsFrames(const Component& component, bool runs);
    std::vector<Component*> pendingStarts_;
    std::vector<std::shared_ptr<ObjectAnchor>> pendingDestroys_;
    std::vector<GameObject*> destroyTree_;  // storage for the tree being destroyed
    struct DelayedDestroy {
        std::shared_ptr<ObjectAnchor> target;
        double due;
    };
    std::vector<DelayedDestroy> delayedDestroys_;
    bool needsCompaction_ = false;
    std::uint64_t sceneChanges_ = 1;  // a look-up never made is kept at 0

    CreationMode mode_ = CreationMode::Live;
    int buildingScene_ = -1;
    bool quitRequested_ = false;
    bool shuttingDown_ = false;
    ApplicationPresence presence_ = ApplicationPresence::Focused;
    std::atomic<int> covers_{0};
    ApplicationPresence notifiedPresence_ = ApplicationPresence::Focused;
};

template <typename T, typename... Args>
T& Engine::AddSystem(Args&&... args) {
    auto system = std::make_unique<T>(std::forward<Args>(args)...);
    T& added = *system;
    systems_.push_back(std::move(system));
    return added;
}

template <typename T>
T* Engine::GetSystem() const {
    for (const auto& system : systems_) {
        if (auto* typed = dynamic_cast<T*>(system.get())) return typed;
    }
    return nullptr;
}

template <typename F>
void Engine::Guard(const Component& component, const char* callback, F&& call) {
    try {
        call();
    } catch (...) {
        LogCallbackFailure(component, callback);
    }
}

}  // namespace platform
