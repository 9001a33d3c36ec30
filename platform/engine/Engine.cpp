/*
 * Runs the life of game objects: creating and copying them, waking and disabling their components,
 * stepping frames, changing scenes and destroying. Step is the main path; it advances the clock,
 * runs the physics steps and frame passes, and only then carries out destroys, a due scene load
 * and the compaction of the lists. The creation mode decides whether a new object's components
 * wake at once (Live), later through AwakenSince (Deferred) or not at all (Inert, for templates).
 * Components remember their slots in the engine's lists, so a release empties a slot in place and
 * Compact closes the gaps and renumbers between passes.
 */
#include "platform/engine/Engine.h"

#include "platform/core/BlockPool.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/store/PreferenceStore.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <stdexcept>
#include <unordered_map>
#include <utility>

namespace platform {

namespace {

// The object and its descendants, parents before children.
template <typename Object>
void CollectTree(Object& root, std::vector<Object*>& tree) {
    // The vector is both the result and the queue of objects still to expand, so it is read by
    // index while it grows. A root with children A and B, where A has a child C, gives root, A, B,
    // C.
    tree.assign(1, &root);
    for (std::size_t index = 0; index < tree.size(); ++index) {
        for (Transform* child : tree[index]->transform().children()) tree.push_back(&child->gameObject());
    }
}

// The frame list of a hook: its bit's place.
constexpr std::size_t FrameListOf(FrameCallback hook) {
    // LateUpdate is 4, binary 100, with two trailing zeros, so its list is 2; FixedUpdate gives 0
    // and Update 1. OverridesFrameList goes the other way, from list to bit.
    return static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(hook)));
}

bool OverridesFrameList(const Component& component, std::size_t list) {
    return component.HandlesFrame(static_cast<FrameCallback>(1u << list));
}

template <typename Callback>
void ForEachListening(std::vector<Component*>& components, Callback callback) {
    // The count is taken before the first call, so components added by a callback are not called
    // in this round. Released components leave null entries until Compact, hence the null check.
    const std::size_t count = components.size();
    for (std::size_t index = 0; index < count; ++index) {
        if (components[index] != nullptr && components[index]->isActiveAndEnabled())
            callback(*components[index]);
    }
}

}  // namespace

Engine* Engine::current_ = nullptr;

// Switches how new objects are treated for the length of a scope.
class Engine::ModeScope {
  public:
    // Remembering the previous mode lets scopes nest: a Deferred scope opened inside another one
    // ends in Deferred, not in Live. The destructor restores it when an exception leaves the scope
    // as well.
    ModeScope(Engine& engine, CreationMode mode) : engine_(engine), previous_(engine.mode_) {
        engine.mode_ = mode;
    }
    ~ModeScope() { engine_.mode_ = previous_; }
    ModeScope(const ModeScope&) = delete;
    ModeScope& operator=(const ModeScope&) = delete;

  private:
    Engine& engine_;
    CreationMode previous_;
};

Engine::Engine(Options options)
    : random_(options.randomSeed),
      preferences_(options.preferences ? std::move(options.preferences) : PreferenceStore::OpenInMemory()),
      assets_(std::move(options.assetFolder)) {
    // When this throws, the destructor does not run, so current_ keeps pointing at the engine that
    // already exists.
    if (current_ != nullptr) throw std::logic_error("only one engine may exist at a time");
    current_ = this;
    objects_.reserve(1024);
    components_.reserve(2048);
}

Engine::~Engine() {
    shuttingDown_ = true;
    // Only roots are requested, as each takes its descendants with it. Destroy just queues, so no
    // callback can change objects_ during this loop.
    for (auto& object : objects_) {
        if (object && object->transform().parent() == nullptr) Destroy(*object);
    }
    ProcessDestroys();
    // Saved after the OnDestroy callbacks, so that preferences they write are included. current_
    // is cleared last, which keeps the engine reachable while objects and templates are deleted.
    SavePreferences();
    templates_.clear();
    objects_.clear();
    current_ = nullptr;
}

void Engine::ThrowNoEngine() {
    throw std::logic_error("no engine exists");
}

void Engine::LogCallbackFailure(const Component& component, const char* callback) {
    try {
        // Rethrows the exception being handled to learn its type, so this must be called from
        // inside a catch block; with no exception in flight a bare throw ends the program.
        throw;
    } catch (const std::exception& error) {
        Log::Error("Exception in {}.{} on '{}': {}", component.TypeName(), callback, component.name(),
                   error.what());
    } catch (...) {
        Log::Error("Unknown exception in {}.{} on '{}'", component.TypeName(), callback, component.name());
    }
}

bool Engine::Exists() {
    return current_ != nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Frame

void Engine::Step(double realDeltaSeconds) {
    // Cover and Uncover only change a counter, so their effect on pause and focus is announced
    // here, before the clock moves for the frame.
    NotifyPresence();
    const double real = std::max(0.0, realDeltaSeconds);
    // Behind a cover the game is paused: only the real clock sees the frame.
    const double seen = Covered() ? 0.0 : real;
    ++clock_.frameCount;
    clock_.unscaledDeltaTime = seen;
    // The cap applies before the time scale and only to game time. At a scale of 0.5, a 0.04 s
    // frame under the cap adds 0.02 s to game time and to the physics accumulator, but 0.04 s to
    // the unscaled clock.
    clock_.deltaTime = std::min(seen, FrameClock::kMaximumDeltaTime) * clock_.timeScale;
    clock_.gameTime += clock_.deltaTime;
    clock_.unscaledTime += seen;
    clock_.realtimeSinceStartup += real;
    clock_.fixedAccumulator += clock_.deltaTime;
    mainThread_->RunPending();

    // A small tolerance keeps steps from being lost to rounding when frames divide 0.02 s evenly.
    while (clock_.fixedAccumulator + 1e-9 >= FrameClock::kFixedDeltaTime) {
        // What is left over carries into the next frame: 0.05 s in the accumulator gives two steps
        // of 0.02 s and leaves 0.01 s. A step taken through the tolerance can leave it a hair
        // below zero, which the next frame makes up.
        clock_.fixedAccumulator -= FrameClock::kFixedDeltaTime;
        // Repeated in each step, so that a component enabled during one step gets its Start before
        // its first FixedUpdate in the next.
        RunPendingStarts();
        clock_.inPhysicsStep = true;
        ForEachActive("FixedUpdate", FrameCallback::FixedUpdate,
                      [](Component& component) { component.FixedUpdate(); });
        ForEachSystem([](EngineSystem& system) { system.OnPhysicsStep(FrameClock::kFixedDeltaTime); });
        ++clock_.physicsSteps;
        routines_.Run(RoutineScheduler::Phase::PhysicsStep);
        clock_.inPhysicsStep = false;
    }

    // Needed again here, because a frame may have had no physics step and the last step may have
    // enabled further components.
    RunPendingStarts();
    ForEachActive("Update", FrameCallback::Update, [](Component& component) { component.Update(); });
    routines_.Run(RoutineScheduler::Phase::Update);
    calls_.Run(clock_.gameTime);
    ForEachActive("LateUpdate", FrameCallback::LateUpdate,
                  [](Component& component) { component.LateUpdate(); });
    ForEachSystem(
        [this](EngineSystem& system) { system.OnLateFrame(clock_.deltaTime, clock_.unscaledDeltaTime); });

    clock_.atEndOfFrame = true;
    routines_.Run(RoutineScheduler::Phase::EndOfFrame);
    clock_.atEndOfFrame = false;

    for (DelayedDestroy& delayed : delayedDestroys_) {
        // Due times are in game time, so a covered game or a time scale of zero puts them off. A
        // due entry becomes an ordinary request, carried out by ProcessDestroys below in this same
        // frame.
        if (delayed.target && delayed.target->target && delayed.due <= clock_.gameTime) {
            Destroy(*delayed.target->target);
            delayed.target.reset();
        }
    }
    std::erase_if(delayedDestroys_, [](const DelayedDestroy& delayed) { return !delayed.target; });
    ProcessDestroys();

    // A requested load waits until the frame's passes and destroys are done, so that no pass has
    // its objects taken away halfway through.
    if (const std::optional<int> due = scenes_.TakeDueLoad()) ActivateScene(*due);
    Compact();
    preferences_->CommitPending();
}

template <typename Callback>
void Engine::ForEachActive(const char* name, FrameCallback hook, Callback callback) {
    // Components added during the pass wait for the next one (they join the end of the list); the
    // list is read by index, as a callback may add to it, and the flags at the moment of the call.
    std::vector<FrameEntry>& listed = frameLists_[FrameListOf(hook)];
    const std::size_t count = listed.size();
    for (std::size_t index = 0; index < count; ++index) {
        FrameEntry& entry = listed[index];
        if (!entry.runs) continue;
        if (entry.wakesOn != nullptr) {
            // Asleep while the count stands where Sleep read it. Once it differs the sleep is over
            // for good, and the callback runs in every pass until it asks to sleep again.
            if (entry.wakesOn->value() == entry.sleptAt) continue;
            entry.wakesOn = nullptr;
        }
        // Copied out of the entry before the call, as the callback may add components and so move
        // the list's storage.
        Component* component = entry.component;
        Guard(*component, name, [&] { callback(*component); });
    }
}

template <typename Callback>
void Engine::ForEachSystem(Callback callback) {
    // By index: a system may be added from inside a hook (physics contacts creating the first sound).
    for (std::size_t index = 0; index < systems_.size(); ++index) callback(*systems_[index]);
}

void Engine::RunPendingStarts() {
    // Start may enable further components; they join this pass.
    for (std::size_t index = 0; index < pendingStarts_.size(); ++index) {
        // Taken off the list as it is passed, so that one enabled again after this is listed again.
        Component* component = std::exchange(pendingStarts_[index], nullptr);
        // Drops a component that was disabled again before its turn, or that is about to be
        // destroyed. One that is enabled later gets back on the list through AwakeAndEnable.
        if (component == nullptr || component->started_ || !component->enableNotified_ ||
            IsDoomed(*component))
            continue;
        // Both are set before Start runs. The flag keeps a component that switches itself off and
        // on in Start from being listed a second time, and a Start that disables its component has
        // the last word on whether it runs frames.
        component->started_ = true;
        SetRunsFrames(*component, true);
        Guard(*component, "Start", [component] { component->Start(); });
    }
    pendingStarts_.clear();
}

void Engine::Compact() {
    if (!needsCompaction_) return;
    needsCompaction_ = false;
    // Entries move here, so this must not run inside a pass that walks the lists by index.
    // Afterwards each survivor is told its new place: with slot 1 empty, the component from slot 2
    // moves to 1, and its stored slot has to follow or later look-ups would miss it.
    std::erase(components_, nullptr);
    std::erase(objects_, nullptr);
    for (std::size_t slot = 0; slot < components_.size(); ++slot) components_[slot]->componentSlot_ = slot;
    for (std::size_t list = 0; list < kFrameCallbackCount; ++list) {
        std::erase_if(frameLists_[list], [](const FrameEntry& entry) { return entry.component == nullptr; });
        for (std::size_t slot = 0; slot < frameLists_[list].size(); ++slot)
            frameLists_[list][slot].component->frameSlots_[list] = slot;
    }
    for (std::size_t slot = 0; slot < objects_.size(); ++slot) objects_[slot]->objectSlot_ = slot;
}

// ---------------------------------------------------------------------------------------------------
// Activation and enabling

void Engine::OnComponentAttached(Component& component) {
    NoteSceneChange();
    GameObject& object = component.gameObject();
    // Template parts and transforms are kept off the lists, so they get no lifecycle, frame or
    // pause callbacks from the engine.
    if (object.inert_ || dynamic_cast<Transform*>(&component) != nullptr) return;
    component.componentSlot_ = components_.size();
    components_.push_back(&component);
    for (std::size_t list = 0; list < kFrameCallbackCount; ++list) {
        if (!OverridesFrameList(component, list)) continue;
        component.frameSlots_[list] = frameLists_[list].size();
        frameLists_[list].push_back({&component});
    }
    ForEachSystem([&component](EngineSystem& system) { system.OnComponentsChanged(component); });
    // In Deferred mode the component is listed but not awakened; AwakenSince does that once the
    // whole tree has been built.
    if (mode_ == CreationMode::Live && object.activeInHierarchy_) AwakeAndEnable(component);
}

Engine::FrameEntry* Engine::FrameEntryOf(const Component& component, std::size_t list) {
    // A slot counts only if the entry there names this component. Slots start at 0, so a component
    // that does not override the hook would otherwise be given the first entry, which belongs to
    // another.
    const std::size_t slot = component.frameSlots_[list];
    std::vector<FrameEntry>& listed = frameLists_[list];
    return slot < listed.size() && listed[slot].component == &component ? &listed[slot] : nullptr;
}

void Engine::SetRunsFrames(const Component& component, bool runs) {
    for (std::size_t list = 0; list < kFrameCallbackCount; ++list) {
        if (FrameEntry* entry = FrameEntryOf(component, list)) entry->runs = runs;
    }
}

void Engine::Sleep(Component& component, FrameCallback callback, const ChangeCount& changes) {
    if (FrameEntry* entry = FrameEntryOf(component, FrameListOf(callback))) {
        entry->wakesOn = &changes;
        // Changes noted up to this moment count as seen. A sleep begun at 7 skips passes while the
        // value is 7 and ends at the first pass that reads 8 or more.
        entry->sleptAt = changes.value();
    }
}

void Engine::OnActiveChanged(GameObject& object) {
    const Transform* parent = object.transform().parent();
    // A root has no parent to hold it back, so its own flag alone decides.
    RefreshActivation(object, parent == nullptr || parent->gameObject().activeInHierarchy_);
}

void Engine::OnParentChanged(GameObject& object) {
    NoteSceneChange();
    OnActiveChanged(object);
}

void Engine::RefreshActivation(GameObject& object, bool parentActive) {
    // Nothing to do when the outcome is the same: switching an object on under an inactive parent
    // leaves it inactive in the hierarchy, so no flag below it changes and no callback runs.
    if ((parentActive && object.activeSelf_) == object.activeInHierarchy_) return;
    // The whole tree changes state first, so a callback sees its children as they now are.
    MarkHierarchy(object, parentActive);
    if (mode_ == CreationMode::Live && !object.inert_) NotifyActivation(object, object.activeInHierarchy_);
}

void Engine::NotifyActivation(GameObject& object, bool active) {
    // A callback may have switched this part of the tree back already; its own refresh handled it.
    if (object.activeInHierarchy_ != active) return;
    // Index loops: an OnEnable may add components or children.
    for (std::size_t index = 0; index < object.components_.size(); ++index) {
        Component& component = *object.components_[index];
        if (active) {
            if (!object.activeInHierarchy_) break;  // an Awake or OnEnable deactivated it
            AwakeAndEnable(component);
        } else {
            Disable(component);
            // Disabling leaves routines running, so deactivation stops them separately. This also
            // reaches a behaviour that was already disabled, for which Disable returns at once.
            if (auto* behaviour = ComponentAs<Behaviour>(&component)) routines_.StopAll(*behaviour);
        }
    }
    // On activation, a child that is itself switched off ends the walk at that child. On
    // deactivation such a child is visited too, but Disable ignores components with no OnEnable
    // outstanding.
    for (std::size_t index = 0; index < object.transform().childCount(); ++index) {
        NotifyActivation(object.transform().GetChild(index).gameObject(), active);
    }
}

void Engine::MarkHierarchy(GameObject& object, bool parentActive) {
    // Sets flags only and runs no callback; callers notify afterwards. An object is active when
    // its own flag and those of all its ancestors are on.
    const bool active = parentActive && object.activeSelf_;
    if (active != object.activeInHierarchy_) NoteSceneChange();
    object.activeInHierarchy_ = active;
    for (Transform* child : object.transform().children())
        MarkHierarchy(child->gameObject(), object.activeInHierarchy_);
}

void Engine::AwakeAndEnable(Component& component) {
    GameObject& object = component.gameObject();
    if (component.destroyed_ || object.inert_ || !object.activeInHierarchy_) return;
    if (!component.awakened_) {
        // Set before the call, so that an Awake that leads back here, for example by toggling its
        // object, does not run twice. Awake does not depend on the component's enabled flag;
        // OnEnable below does.
        component.awakened_ = true;
        Guard(component, "Awake", [&] { component.Awake(); });
    }
    // A component whose object was doomed in an Awake (a duplicate singleton) is never enabled.
    if (component.enabled_ && !component.enableNotified_ && object.activeInHierarchy_ &&
        !component.destroyed_ && !IsDoomed(component)) {
        component.enableNotified_ = true;
        // A component that has already started resumes its frame callbacks at once. A new one
        // stays out of the passes until RunPendingStarts has called its Start.
        SetRunsFrames(component, component.started_);
        Guard(component, "OnEnable", [&] { component.OnEnable(); });
        // A component switched off and on again before its Start still has its place on the list,
        // so it is not added twice. One that its own OnEnable disabled is listed all the same and
        // dropped in RunPendingStarts.
        if (!component.started_ && !WaitsForStart(component)) {
            component.startSlot_ = pendingStarts_.size();
            pendingStarts_.push_back(&component);
        }
    }
}

bool Engine::WaitsForStart(const Component& component) const {
    // The list is cleared after each pass while components keep their old slots, so the pointer
    // found at the slot must be compared as well.
    return component.startSlot_ < pendingStarts_.size() && pendingStarts_[component.startSlot_] == &component;
}

bool Engine::IsDoomed(const Component& component) {
    if (component.IsDestroyRequested()) return true;
    // A destroy request marks only the object it names, so the ancestors are searched: a child of
    // a requested parent will go with it.
    for (const Transform* part = &component.transform(); part != nullptr; part = part->parent()) {
        if (part->gameObject().IsDestroyRequested()) return true;
    }
    return false;
}

void Engine::Disable(Component& component) {
    // Pairs each OnDisable with an earlier OnEnable, so calling this on an already disabled
    // component is harmless. The flag is cleared before the callback for the same reason.
    if (!component.enableNotified_) return;
    component.enableNotified_ = false;
    SetRunsFrames(component, false);
    Guard(component, "OnDisable", [&] { component.OnDisable(); });
}

void Engine::OnEnabledChanged(Component& component) {
    NoteSceneChange();
    // While objects are being built or copied only the stored flag changes; AwakeAndEnable reads
    // it when the tree is awakened.
    if (mode_ != CreationMode::Live) return;
    if (component.enabled_) {
        AwakeAndEnable(component);
    } else {
        Disable(component);
    }
}

void Engine::AwakenSince(std::size_t firstObjectSlot) {
    // Objects created by an Awake are awakened at once by the live path; the loop skips them later.
    for (std::size_t slot = firstObjectSlot; slot < objects_.size(); ++slot) {
        GameObject* object = objects_[slot].get();
        // Objects that are inactive now are passed over; RefreshActivation awakens them when they
        // first become active.
        if (object == nullptr || !object->activeInHierarchy_) continue;
        for (std::size_t index = 0; index < object->components_.size(); ++index) {
            Component& component = *object->components_[index];
            if (dynamic_cast<Transform*>(&component) == nullptr) AwakeAndEnable(component);
        }
    }
}

// ---------------------------------------------------------------------------------------------------
// Creation and copies

GameObject& Engine::CreateObject(std::string name) {
    NoteSceneChange();
    auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject& created = *object;
    created.inert_ = mode_ == CreationMode::Inert;
    // The scene number also says who survives a load: templates have -2, objects kept across loads
    // -1, and the rest the index of the scene being built or, outside a build, of the active one.
    // ActivateScene destroys only roots with a number of 0 or more.
    created.scene_ =
        created.inert_ ? -2 : (buildingScene_ >= 0 ? buildingScene_ : scenes_.ActiveScene().buildIndex);
    created.activeInHierarchy_ = true;
    std::vector<std::unique_ptr<GameObject>>& owner = created.inert_ ? templates_ : objects_;
    created.objectSlot_ = owner.size();
    owner.push_back(std::move(object));
    created.AttachComponent(std::make_unique<Transform>());
    return created;
}

GameObject& Engine::BuildTemplate(std::string name, const AssetLibrary::TemplateBuilder& builder) {
    // Covers the builder too, so that every object it creates is inert and owned by templates_,
    // and no component of the template is awakened.
    ModeScope inert(*this, CreationMode::Inert);
    GameObject& root = CreateObject(std::move(name));
    builder(root);
    return root;
}

GameObject& Engine::CopyTree(const GameObject& original) {
    // Parents come before children in this list, so the parent's copy is already in the map when a
    // child's copy looks for it below.
    std::vector<const GameObject*> tree{&original};
    for (std::size_t index = 0; index < tree.size(); ++index) {
        for (const Transform* child : tree[index]->transform().children())
            tree.push_back(&child->gameObject());
    }

    // Anchors for every copy are made first, so references between parts of the tree can be pointed
    // at copies that do not exist yet.
    RefRemap::Table table;
    for (const GameObject* object : tree) {
        table.emplace(object->Anchor().get(), std::make_shared<ObjectAnchor>());
        for (const auto& component : object->components_) {
            table.emplace(component->Anchor().get(), std::make_shared<ObjectAnchor>());
        }
    }
    auto adopt = [&table](Object& copy, const Object& source) {
        // The copy takes over the anchor prepared for it. References copied earlier may already
        // hold this anchor, and they reach the copy once its target is set.
        copy.anchor_ = table.at(source.Anchor().get());
        copy.anchor_->target = &copy;
    };

    RefRemap remap(table);
    std::unordered_map<const GameObject*, GameObject*> copies;
    for (const GameObject* source : tree) {
        GameObject& copy = CreateObject(source->name_);
        adopt(copy, *source);
        copy.tag_ = source->tag_;
        copy.layer_ = source->layer_;
        copy.isStatic_ = source->isStatic_;
        copy.activeSelf_ = source->activeSelf_;

        Transform& transform = copy.transform();
        const Transform& sourceTransform = source->transform();
        adopt(transform, sourceTransform);
        transform.localPosition_ = sourceTransform.localPosition_;
        transform.localRotation_ = sourceTransform.localRotation_;
        transform.localScale_ = sourceTransform.localScale_;
        if (source != &original) {
            // Linked directly, without OnParentChanged, so no activation is refreshed on a
            // half-copied tree. The copy of the original itself gets its parent from Instantiate.
            Transform& parent = copies.at(&sourceTransform.parent()->gameObject())->transform();
            transform.parent_ = &parent;
            parent.children_.push_back(&transform);
        }
        for (const auto& component : source->components_) {
            if (component->destroyed_ || dynamic_cast<const Transform*>(component.get()) != nullptr) continue;
            std::unique_ptr<Component> clone = component->cloner_(*component);
            // Component's copy constructor leaves the cloner null, so it is carried over by hand;
            // otherwise a copy could not be copied in turn.
            clone->cloner_ = component->cloner_;
            adopt(*clone, *component);
            copy.AttachComponent(std::move(clone));
        }
        copies.emplace(source, &copy);
    }
    GameObject& root = *copies.at(&original);
    // Added at each copying: a copy of Crate is Crate(Clone), and a copy of that is
    // Crate(Clone)(Clone).
    root.name_ += "(Clone)";
    return root;
}

GameObject& Engine::Instantiate(const GameObject& original, Transform* parent) {
    const std::size_t firstSlot = objects_.size();
    GameObject* root = nullptr;
    {
        // Holds back Awake until the tree is complete and in place. When the mode is already
        // Deferred or Inert it stays so, and awakening is left to whoever set it.
        ModeScope held(*this, mode_ == CreationMode::Live ? CreationMode::Deferred : mode_);
        root = &CopyTree(original);
        root->transform().SetParent(parent, false);
        // CreateObject marks every new object active, so the real state, from the copied flags and
        // the new parent, is worked out here before anything is awakened.
        MarkHierarchy(*root, parent == nullptr || parent->gameObject().activeInHierarchy_);
    }
    // Runs after the scope has ended, so objects that an Awake creates are handled live. Copies of
    // the tree sit from firstSlot on, parents first.
    if (mode_ == CreationMode::Live && !root->inert_) AwakenSince(firstSlot);
    return *root;
}

GameObject& Engine::Instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent) {
    const std::size_t firstSlot = objects_.size();
    GameObject* root = nullptr;
    {
        ModeScope held(*this, mode_ == CreationMode::Live ? CreationMode::Deferred : mode_);
        // The inner call finds the mode Deferred and awakens nothing, so Awake and OnEnable see
        // the copy already at its given position and rotation.
        root = &Instantiate(original, parent);
        root->transform().SetPositionAndRotation(position, rotation);
    }
    if (mode_ == CreationMode::Live && !root->inert_) AwakenSince(firstSlot);
    return *root;
}

GameObject& Engine::Instantiate(const GameObject& original, Vec3 position, Quat rotation,
                                const std::function<void(GameObject& copy)>& prepare) {
    const std::size_t firstSlot = objects_.size();
    GameObject* root = nullptr;
    {
        ModeScope held(*this, mode_ == CreationMode::Live ? CreationMode::Deferred : mode_);
        root = &Instantiate(original, position, rotation);
        // The caller can set fields here that Awake and OnEnable will read, since neither has run
        // on the copy yet.
        prepare(*root);
    }
    if (mode_ == CreationMode::Live && !root->inert_) AwakenSince(firstSlot);
    return *root;
}

void Engine::DontDestroyOnLoad(GameObject& object) {
    GameObject& root = object.transform().root().gameObject();
    if (root.inert_) return;
    std::vector<GameObject*> tree;
    CollectTree(root, tree);
    // The whole tree is kept even when a child was passed in, because a load destroys by roots. A
    // scene number below zero is what ActivateScene passes over.
    for (GameObject* part : tree) part->scene_ = -1;
}

// ---------------------------------------------------------------------------------------------------
// Destruction

void Engine::Destroy(Object& object, double delaySeconds) {
    const auto* asObject = dynamic_cast<GameObject*>(&object);
    const auto* asComponent = dynamic_cast<Component*>(&object);
    if ((asObject && asObject->inert_) || (asComponent && asComponent->gameObject().inert_)) {
        Log::Error("Destroying a template is not permitted");
        return;
    }
    if (asComponent && dynamic_cast<const Transform*>(asComponent) != nullptr) {
        Log::Error("A Transform cannot be destroyed; destroy its game object instead");
        return;
    }
    if (delaySeconds > 0.0) {
        // A delay of 2 s asked for at game time 10 is due at 12. The anchor is held instead of the
        // object, which may be gone by then.
        delayedDestroys_.push_back({object.Anchor(), clock_.gameTime + delaySeconds});
        return;
    }
    if (object.destroyRequested_) return;
    // Marks the object as doomed and queues it once, however often it is asked for. Nothing is
    // deleted until ProcessDestroys, so the caller may go on using the object in the meantime.
    object.destroyRequested_ = true;
    NoteSceneChange();
    pendingDestroys_.push_back(object.Anchor());
}

void Engine::ProcessDestroys() {
    // OnDestroy may destroy more; keep going until nothing is left. The batch and the pending list
    // trade storage and the larger is kept, so that destroying allocates nothing once it has run.
    std::vector<std::shared_ptr<ObjectAnchor>> batch;
    while (!pendingDestroys_.empty()) {
        // Requests made by callbacks go to the emptied pending list and form the next batch, so
        // the batch being walked does not change. A child requested along with its parent may
        // already be gone at its turn, which the null target shows.
        batch.swap(pendingDestroys_);
        for (const auto& anchor : batch) {
            if (anchor->target != nullptr) DestroyNow(*anchor->target);
        }
        batch.clear();
    }
    if (batch.capacity() > pendingDestroys_.capacity()) pendingDestroys_.swap(batch);
}

void Engine::DestroyNow(Object& object) {
    // Before, for what the callbacks look up while it goes, and after, once it is gone.
    NoteSceneChange();
    if (auto* gameObject = dynamic_cast<GameObject*>(&object)) {
        DestroyObjectTree(*gameObject);
    } else if (auto* component = dynamic_cast<Component*>(&object)) {
        DestroyComponent(*component);
    }
    NoteSceneChange();
}

void Engine::DestroyObjectTree(GameObject& root) {
    // Callbacks may add components or children to the dying tree, so each pass reads the tree and the
    // component lists afresh, and whatever joined is taken down with it. The list's storage is kept for
    // the next tree (a destroy inside this one makes its own).
    std::vector<GameObject*> tree = std::move(destroyTree_);
    for (bool releasedAny = true; releasedAny;) {
        CollectTree(root, tree);
        releasedAny = false;
        // Marking comes first, so nothing in the tree can be enabled again. Then every OnDisable
        // runs before the first OnDestroy. The loop ends with a pass that releases nothing, so an
        // undisturbed tree takes two passes.
        for (GameObject* object : tree) {
            for (std::size_t index = 0; index < object->components_.size(); ++index) {
                object->components_[index]->destroyed_ = true;
            }
        }
        for (GameObject* object : tree) {
            for (std::size_t index = 0; index < object->components_.size(); ++index) {
                Disable(*object->components_[index]);
            }
        }
        for (GameObject* object : tree) {
            for (std::size_t index = 0; index < object->components_.size(); ++index) {
                // The operator does not short-circuit, so Release is called for every component
                // even after one has returned true.
                releasedAny |= Release(*object->components_[index]);
            }
        }
    }
    root.transform().Unlink();
    for (GameObject* object : tree) {
        // Resetting the owning pointer deletes the object but leaves its slot, so the slots of all
        // others stay valid until Compact.
        if (object->objectSlot_ < objects_.size() && objects_[object->objectSlot_].get() == object)
            objects_[object->objectSlot_].reset();
    }
    needsCompaction_ = true;
    tree.clear();
    destroyTree_ = std::move(tree);
}

void Engine::DestroyComponent(Component& component) {
    component.destroyed_ = true;
    Disable(component);
    Release(component);
    // Systems hear of the removal while the component still exists; erasing it from its owner
    // below deletes it.
    ForEachSystem([&component](EngineSystem& system) { system.OnComponentsChanged(component); });
    auto& owned = component.gameObject().components_;
    const auto slot =
        std::find_if(owned.begin(), owned.end(), [&](const auto& c) { return c.get() == &component; });
    if (slot != owned.end()) owned.erase(slot);
}

// Runs OnDestroy and detaches the component from every engine list, once; the owner deletes it.
bool Engine::Release(Component& component) {
    if (component.released_) return false;
    component.released_ = true;
    // A component whose object was never active had no Awake and therefore hears no OnDestroy.
    // Routines and delayed calls are dropped afterwards, so any that OnDestroy starts go as well.
    if (component.awakened_) Guard(component, "OnDestroy", [&] { component.OnDestroy(); });
    if (auto* behaviour = ComponentAs<Behaviour>(&component)) {
        routines_.StopAll(*behaviour);
        calls_.CancelAll(*behaviour);
    }
    // By the slots the lists gave it, not by a search: a scene of many objects goes down in linear time.
    if (component.componentSlot_ < components_.size() && components_[component.componentSlot_] == &component)
        components_[component.componentSlot_] = nullptr;
    for (std::size_t list = 0; list < kFrameCallbackCount; ++list) {
        // Emptied in place, not erased, because a pass may be walking this list by index and must
        // not skip the next component.
        if (FrameEntry* entry = FrameEntryOf(component, list)) *entry = {};
    }
    if (WaitsForStart(component)) pendingStarts_[component.startSlot_] = nullptr;
    needsCompaction_ = true;
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Scenes and application state

void Engine::ActivateScene(int buildIndex) {
    for (auto& object : objects_) {
        if (object && object->scene_ >= 0 && object->transform().parent() == nullptr) Destroy(*object);
    }
    ProcessDestroys();
    Compact();
    // What the old scene's objects kept goes back to the heap, for the new scene's objects and Bullet's.
    BlockPool::Shared().ReleaseKept();

    const std::optional<SceneInfo> scene = scenes_.SceneAt(buildIndex);
    if (!scene) return;
    // Set before the builder runs, so code in it that asks for the active scene gets the new one.
    scenes_.active_ = *scene;
    clock_.levelLoadGameTime = clock_.gameTime;

    // Objects kept from earlier scenes lie below this slot, so only what the builder creates is
    // awakened afterwards.
    const std::size_t firstSlot = objects_.size();
    {
        ModeScope held(*this, CreationMode::Deferred);
        buildingScene_ = buildIndex;
        try {
            scenes_.scenes_[static_cast<std::size_t>(buildIndex)].builder();
        } catch (const std::exception& error) {
            // A builder that fails does not undo its work: the objects it had created stay and are
            // awakened below like a complete scene.
            Log::Error("Exception while building scene '{}': {}", scene->name, error.what());
        }
        buildingScene_ = -1;
    }
    AwakenSince(firstSlot);
    try {
        // Handlers run after the new objects' Awake and OnEnable, while their Start still waits
        // for the next RunPendingStarts.
        scenes_.sceneLoaded.Raise(scenes_.active_);
    } catch (const std::exception& error) {
        Log::Error("Exception in a scene-loaded handler: {}", error.what());
    }
}

void Engine::SetPresence(ApplicationPresence presence, double secondsAway) {
    const ApplicationPresence previous = std::exchange(presence_, presence);
    if (previous == presence) return;
    // Only the real-time clock saw the time pass; a bad measurement counts as no time.
    if (previous == ApplicationPresence::Background && std::isfinite(secondsAway) && secondsAway > 0.0)
        clock_.realtimeSinceStartup += secondsAway;
    NotifyPresence();
}

void Engine::Cover() {
    ++covers_;
}

void Engine::Uncover() {
    int covers = covers_.load();
    // A failed exchange reloads the current count, so the loop tries again with the value another
    // thread left. Two covers need two calls to lift, and a call with none standing does not take
    // the count below zero.
    while (covers > 0 && !covers_.compare_exchange_weak(covers, covers - 1)) {
    }
}

void Engine::NotifyPresence() {
    const ApplicationPresence now = Covered() ? ApplicationPresence::Background : presence_;
    // Recorded before the callbacks, so a nested call does not announce the same change again.
    const ApplicationPresence previous = std::exchange(notifiedPresence_, now);
    if (previous == now) return;
    // The old state is left before the new one is entered: going from focused to background gives
    // focus false and then pause true, and the way back gives pause false and then focus true.
    if (previous == ApplicationPresence::Background) NotifyPaused(false);
    if (previous == ApplicationPresence::Focused) NotifyFocus(false);
    if (now == ApplicationPresence::Background) NotifyPaused(true);
    if (now == ApplicationPresence::Focused) NotifyFocus(true);
}

void Engine::NotifyPaused(bool paused) {
    ForEachListening(components_, [&](Component& component) {
        Guard(component, "OnApplicationPause", [&] { component.OnApplicationPause(paused); });
    });
    ForEachSystem([paused](EngineSystem& system) { system.OnApplicationPause(paused); });
    // Saved last, so that what components and systems store on hearing of the pause is written
    // too.
    if (paused) SavePreferences();
}

void Engine::NotifyFocus(bool focused) {
    ForEachListening(components_, [&](Component& component) {
        Guard(component, "OnApplicationFocus", [&] { component.OnApplicationFocus(focused); });
    });
}

bool Engine::SavePreferences() {
    return preferences_->Save();
}

}  // namespace platform
