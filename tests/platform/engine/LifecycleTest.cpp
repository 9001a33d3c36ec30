/*
 * Checks when the engine calls a component's lifecycle hooks and in what order: on scene loads and
 * changes, activation, destruction, focus and pause changes, exceptions, and changes made in the
 * middle of a frame. Probes write each hook to a shared journal under their label, and the tests
 * empty it before an action and compare the exact list afterwards. Scene loads and destruction are
 * requests that a later engine step carries out, so the steps between actions are part of what is
 * tested. Several tables run as one story, each row starting from the state the last one left.
 */
#include "EngineTestSupport.h"

#include <cmath>
#include <functional>
#include <limits>
#include <utility>

namespace platform::testing {
namespace {

// One scene with an active parent, an active child and an inactive child; built in the build list.
class LifecycleTest : public EngineTest {
  protected:
    void SetUp() override {
        engine.Scenes().AddToBuild("Boot", [] {
            GameObject& parent = GameObject::Create("parent");
            parent.AddComponent<Probe>("a");
            GameObject& child = GameObject::Create("child");
            child.AddComponent<Probe>("b");
            child.transform().SetParent(&parent.transform());
            GameObject& hidden = GameObject::Create("hidden");
            hidden.AddComponent<Probe>("c");
            hidden.transform().SetParent(&parent.transform());
            // Can come after the probe was added because a builder's components are not awakened
            // until the builder returns; by then the object is inactive, so c stays unawakened.
            hidden.SetActive(false);
        });
        engine.Scenes().AddToBuild("Next", [] { GameObject::Create("next").AddComponent<Probe>("n"); });
    }
};

TEST_F(LifecycleTest, SceneLoadAwakensInCreationOrderAfterTheBuilderAndStartsBeforeTheFirstUpdate) {
    std::vector<std::string> seenByLoadHandler;
    engine.Scenes().sceneLoaded.Subscribe([&](const SceneInfo& scene) {
        // Copies the journal as it stands when the event is raised, which shows that Awake and
        // OnEnable have already run by then.
        seenByLoadHandler = Journal();
        EXPECT_EQ(scene.name, "Boot");
    });
    engine.Scenes().LoadScene("Boot");
    engine.Step(1.0 / 60.0);
    EXPECT_EQ(seenByLoadHandler, (Calls{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    EXPECT_EQ(TakeJournal(), (Calls{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    EXPECT_EQ(engine.Scenes().ActiveScene().buildIndex, 0);

    // The first step only carried out the load; the Starts come with the frame after it.
    engine.Step(1.0 / 60.0);
    EXPECT_EQ(TakeJournal(), (Calls{"a.Start", "b.Start"}));
}

TEST_F(LifecycleTest, ActivationEnablingAndDestructionFollowTheTable) {
    engine.Scenes().LoadScene(0);
    // One frame performs the load and the next runs the Starts, so the journal emptied below
    // begins from a settled scene.
    StepFrames(2);
    TakeJournal();
    GameObject& parent = *GameObject::Find("parent");
    GameObject* hidden = nullptr;
    for (Transform* child : parent.transform().children()) {
        if (child->name() == "hidden") hidden = &child->gameObject();
    }
    ASSERT_NE(hidden, nullptr);
    Probe& a = *parent.GetComponent<Probe>();

    struct Case {
        const char* what;
        std::function<void()> act;
        Calls expected;
    };
    // The rows run in order on the same objects. Deactivating the parent leaves each component's
    // own enabled flag alone, which is why a, switched off while the tree is inactive, is skipped
    // when the tree comes back and needs its own SetEnabled.
    const std::vector<Case> cases = {
        {"first activation awakens", [&] { hidden->SetActive(true); }, {"c.Awake", "c.OnEnable"}},
        {"start comes with the next frame", [&] { engine.Step(0.01); }, {"c.Start"}},
        {"deactivating the parent disables the tree",
         [&] { parent.SetActive(false); },
         {"a.OnDisable", "b.OnDisable", "c.OnDisable"}},
        {"disabling while inactive is silent", [&] { a.SetEnabled(false); }, {}},
        {"reactivating skips the disabled behaviour",
         [&] { parent.SetActive(true); },
         {"b.OnEnable", "c.OnEnable"}},
        {"enabling it again", [&] { a.SetEnabled(true); }, {"a.OnEnable"}},
        {"destruction waits for the end of the frame", [&] { Destroy(parent); }, {}},
        {"then disables and destroys the whole tree",
         [&] { engine.Step(0.01); },
         {"a.OnDisable", "b.OnDisable", "c.OnDisable", "a.OnDestroy", "b.OnDestroy", "c.OnDestroy"}},
    };
    for (const Case& c : cases) {
        c.act();
        EXPECT_EQ(TakeJournal(), c.expected) << c.what;
    }
    // Destroy merely marked the tree two rows earlier; the step in the last row took it down,
    // disabling the whole tree before the first OnDestroy.
    EXPECT_EQ(GameObject::Find("parent"), nullptr);
}

TEST_F(LifecycleTest, SceneChangeDestroysSceneObjectsAndKeepsTheOnesMarkedToSurvive) {
    engine.Scenes().LoadScene(0);
    StepFrames(2);
    GameObject& kept = GameObject::Create("kept");
    kept.AddComponent<Probe>("k");
    // Takes the object out of its scene, so k has no entry in the journal of the scene change and
    // its scene index reads -1.
    DontDestroyOnLoad(kept);
    engine.Step(0.01);
    TakeJournal();

    engine.Scenes().LoadScene("Next");
    // The old scene is disabled and destroyed in full before the first object of the new one
    // awakens, so a new component does not meet the old ones.
    engine.Step(0.01);
    // The never-activated probe c was never awakened, so it gets no OnDestroy either.
    EXPECT_EQ(TakeJournal(),
              (Calls{"a.OnDisable", "b.OnDisable", "a.OnDestroy", "b.OnDestroy", "n.Awake", "n.OnEnable"}));
    EXPECT_NE(GameObject::Find("kept"), nullptr);
    EXPECT_EQ(kept.sceneIndex(), -1);
    EXPECT_EQ(engine.Scenes().ActiveScene().name, "Next");
}

TEST_F(LifecycleTest, ComponentsCreatedAtRuntimeAwakenAtOnceAndStartBeforeTheirFirstUpdate) {
    GameObject& object = GameObject::Create("runtime");
    Probe& probe = object.AddComponent<Probe>("r");
    probe.recordFrames = true;
    EXPECT_EQ(TakeJournal(), (Calls{"r.Awake", "r.OnEnable"}));
    // 0.02 s is the length of one fixed step, so the frame holds a single FixedUpdate; Start comes
    // before it.
    engine.Step(0.02);
    EXPECT_EQ(TakeJournal(), (Calls{"r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));

    GameObject& inactive = GameObject::Create("inactive");
    // Must come before AddComponent: outside a scene builder, a component added to an active
    // object awakens at once.
    inactive.SetActive(false);
    inactive.AddComponent<Probe>("i");
    EXPECT_TRUE(TakeJournal().empty()) << "an inactive object awakens only when first activated";
}

TEST_F(LifecycleTest, PresenceChangesRaiseFocusAndPauseInOrderToActiveEnabledBehaviours) {
    engine.Scenes().LoadScene(0);
    StepFrames(2);
    // With b disabled and c on an inactive object, a is the one probe that may hear of the
    // changes; an entry from either of the others fails the comparison.
    GameObject::Find("child")->GetComponent<Probe>()->SetEnabled(false);
    TakeJournal();
    using P = ApplicationPresence;
    struct Case {
        P from, to;
        Calls calls;
    };
    // Going to the background takes the focus away before it pauses, and coming back resumes
    // before it gives the focus, so a game that has the focus is not paused. A change to the same
    // state is silent.
    const Case cases[] = {
        {P::Focused, P::Background, {"a.Unfocus", "a.Pause"}},
        {P::Background, P::Focused, {"a.Resume", "a.Focus"}},
        {P::Focused, P::Unfocused, {"a.Unfocus"}},
        {P::Unfocused, P::Background, {"a.Pause"}},
        {P::Background, P::Unfocused, {"a.Resume"}},
        {P::Unfocused, P::Focused, {"a.Focus"}},
        {P::Focused, P::Focused, {}},
        {P::Background, P::Background, {}},
    };
    for (const Case& test : cases) {
        // Names the failing row as two digits, the state before and the state after.
        SCOPED_TRACE(static_cast<int>(test.from) * 10 + static_cast<int>(test.to));
        // Brings the engine to the row's first state, whatever the last row left; the calls this
        // causes are thrown away.
        engine.SetPresence(test.from);
        TakeJournal();
        engine.SetPresence(test.to);
        EXPECT_EQ(engine.Presence(), test.to);
        EXPECT_EQ(TakeJournal(), test.calls);
    }
}

// Notes the clocks as the resume notification arrives.
class ResumeClock : public Behaviour {
  public:
    void OnApplicationPause(bool paused) override {
        if (!paused) realtimeAtResume = Time::RealtimeSinceStartupAsDouble();
    }
    // A coroutine that waits on the real clock and then notes the frame it went on in;
    // `resumedInFrame` stays 0 as long as the wait lasts.
    Routine WaitRealtime(double seconds) {
        co_await WaitForSecondsRealtime{seconds};
        resumedInFrame = Time::FrameCount();
    }
    double realtimeAtResume = -1.0;
    std::uint64_t resumedInFrame = 0;
};

TEST_F(LifecycleTest, TimeInTheBackgroundReachesTheRealClockBeforeTheResumeAndNoFrameDelta) {
    ResumeClock& clock = GameObject::Create("clock").AddComponent<ResumeClock>();
    StepFrames(12, 0.25);  // 3 s
    // Begun at 3 s, so it is due at 13 s. The 30 s spent away carry the real clock past that point
    // with no frame in between.
    clock.StartRoutine(clock.WaitRealtime(10.0));
    const double unscaledBefore = Time::UnscaledTime();
    const double gameBefore = Time::GameTime();

    engine.SetPresence(ApplicationPresence::Background);
    engine.SetPresence(ApplicationPresence::Focused, 30.0);
    // 3 s of frames plus 30 s away. The time must be added before the callback goes out, or a game
    // working out its absence in OnApplicationPause would read 3.
    EXPECT_DOUBLE_EQ(clock.realtimeAtResume, 33.0);
    engine.Step(0.25);
    EXPECT_DOUBLE_EQ(Time::RealtimeSinceStartupAsDouble(), 33.25);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.25f);
    // The unscaled and game clocks grow by the one frame's 0.25 s, so the time away does not reach
    // the game as one huge delta.
    EXPECT_FLOAT_EQ(Time::UnscaledTime(), static_cast<float>(unscaledBefore + 0.25));
    EXPECT_FLOAT_EQ(Time::GameTime(), static_cast<float>(gameBefore + 0.25));
    EXPECT_EQ(clock.resumedInFrame, Time::FrameCount()) << "a real-time wait ends in the first frame back";

    // A measurement that makes no sense adds nothing.
    for (double away : {-5.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        // A negative, undefined or infinite duration leaves the real clock at 33.25, while the
        // resume callback still arrives with that value.
        engine.SetPresence(ApplicationPresence::Background);
        engine.SetPresence(ApplicationPresence::Focused, away);
        EXPECT_DOUBLE_EQ(clock.realtimeAtResume, 33.25);
    }
}

TEST_F(LifecycleTest, ACoverPausesTheGameFromTheNextFrameAndItsFramesAdvanceOnlyTheRealClock) {
    engine.Scenes().LoadScene(0);
    StepFrames(2);
    GameObject::Find("child")->GetComponent<Probe>()->SetEnabled(false);
    ResumeClock& clock = GameObject::Create("clock").AddComponent<ResumeClock>();
    engine.Step(0.25);
    TakeJournal();

    // Calling Cover sends nothing by itself; the next step delivers the loss of focus and the
    // pause.
    engine.Cover();
    EXPECT_TRUE(TakeJournal().empty()) << "the game hears of it between frames";
    clock.StartRoutine(clock.WaitRealtime(1.0));
    const double gameBefore = Time::GameTime();
    const double unscaledBefore = Time::UnscaledTime();
    const double realBefore = Time::RealtimeSinceStartupAsDouble();
    // The physics step count is compared as well, because a covered frame must not move the
    // simulation either.
    const std::uint64_t physicsBefore = engine.Clock().physicsSteps;
    engine.Step(0.25);
    EXPECT_EQ(TakeJournal(), (Calls{"a.Unfocus", "a.Pause"}));
    StepFrames(4, 0.25);
    EXPECT_EQ(Time::GameTime(), gameBefore);
    EXPECT_EQ(Time::UnscaledTime(), unscaledBefore);
    EXPECT_EQ(Time::DeltaTime(), 0.0f);
    EXPECT_EQ(engine.Clock().physicsSteps, physicsBefore);
    // Five covered frames of 0.25 s: the one that delivered the pause and the four after it.
    EXPECT_DOUBLE_EQ(Time::RealtimeSinceStartupAsDouble(), realBefore + 1.25);
    EXPECT_NE(clock.resumedInFrame, 0u) << "a real-time wait ends behind the cover";

    // The host's own trip away and back tells the covered game nothing; its time reaches the real clock.
    engine.SetPresence(ApplicationPresence::Background);
    engine.SetPresence(ApplicationPresence::Focused, 10.0);
    // The 1.25 s of covered frames plus the 10 s away. The journal is checked a few lines on, and
    // must still be empty after this trip.
    EXPECT_DOUBLE_EQ(Time::RealtimeSinceStartupAsDouble(), realBefore + 11.25);
    // Two covers need two uncovers.
    engine.Cover();
    // This takes back the second cover; the first still holds, so the next frame stays silent and
    // the engine reports itself covered.
    engine.Uncover();
    engine.Step(0.25);
    EXPECT_TRUE(TakeJournal().empty());
    EXPECT_TRUE(engine.Covered());

    engine.Uncover();
    // The first frame after the last uncover delivers the resume and the focus and is already a
    // game frame, so game time gains its 0.25 s.
    engine.Step(0.25);
    EXPECT_EQ(TakeJournal(), (Calls{"a.Resume", "a.Focus"}));
    EXPECT_FLOAT_EQ(Time::GameTime(), static_cast<float>(gameBefore + 0.25));

    // A cover over a game without the focus only pauses it.
    engine.SetPresence(ApplicationPresence::Unfocused);
    EXPECT_EQ(TakeJournal(), (Calls{"a.Unfocus"}));
    // The focus is already gone, so the cover adds just the pause, and lifting it brings the
    // resume without a focus.
    engine.Cover();
    engine.Step(0.25);
    EXPECT_EQ(TakeJournal(), (Calls{"a.Pause"}));
    engine.Uncover();
    engine.Step(0.25);
    EXPECT_EQ(TakeJournal(), (Calls{"a.Resume"}));
}

class Thrower : public Behaviour {
  public:
    void Update() override { throw std::runtime_error("broken on purpose"); }
};

// Throws what is no std::exception.
class OddThrower : public Behaviour {
  public:
    // An int is not caught by a handler for std::exception, so the engine needs a catch for
    // everything else too; the log then says "Unknown exception" and still names the hook and the
    // object.
    void LateUpdate() override { throw 7; }
};

TEST_F(LifecycleTest, AnExceptionInOneComponentIsLoggedAndTheOthersKeepRunning) {
    GameObject& object = GameObject::Create("mixed");
    object.AddComponent<Thrower>();
    object.AddComponent<OddThrower>();
    // Added last, so its Update and LateUpdate come after the ones that throw; they would be
    // missing if an exception ended the pass.
    object.AddComponent<Probe>("p").recordFrames = true;
    TakeJournal();
    engine.Step(1.0 / 60.0);
    EXPECT_EQ(TakeJournal(), (Calls{"p.Start", "p.Update", "p.LateUpdate"}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Thrower.Update on 'mixed': broken on purpose"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Unknown exception in "));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "OddThrower.LateUpdate on 'mixed'"));
}

// Overrides one frame hook more than its base.
class LateThrower : public Thrower {
  public:
    // The body is empty on purpose: overriding the hook is what counts, not what it does. Update
    // is inherited from Thrower and counts as handled as well.
    void LateUpdate() override {}
};

TEST_F(LifecycleTest, TheFrameLoopCallsOnlyTheHooksAComponentsClassOverrides) {
    GameObject& object = GameObject::Create("hooks");
    const Component& late = object.AddComponent<LateThrower>();
    const Component& transform = object.transform();
    EXPECT_TRUE(late.HandlesFrame(FrameCallback::Update));
    EXPECT_TRUE(late.HandlesFrame(FrameCallback::LateUpdate));
    EXPECT_FALSE(late.HandlesFrame(FrameCallback::FixedUpdate));
    EXPECT_FALSE(transform.HandlesFrame(FrameCallback::Update));
    // A copy must know its hooks just as the original does. No frame is run here, so the inherited
    // Update does not get to throw.
    const GameObject& copy = engine.Instantiate(object);
    EXPECT_TRUE(copy.GetComponent<LateThrower>()->HandlesFrame(FrameCallback::LateUpdate));
    EXPECT_FALSE(copy.GetComponent<LateThrower>()->HandlesFrame(FrameCallback::FixedUpdate));
}

}  // namespace
}  // namespace platform::testing

namespace platform::testing {
namespace {

// Looks for a probe among its children when it wakes.
class ChildSeeker : public Behaviour {
  public:
    void Awake() override { foundChild = GetComponentInChildren<Probe>() != nullptr; }
    bool foundChild = false;
};

TEST_F(LifecycleTest, AnActivatedTreeIsActiveThroughoutBeforeItsCallbacksRun) {
    GameObject& head = GameObject::Create("head");
    // Deactivated before the child is attached, so that the probe and the seeker below are added
    // without awakening, and the activation has the whole tree to wake at once.
    head.SetActive(false);
    GameObject& child = GameObject::Create("child");
    child.transform().SetParent(&head.transform());
    child.AddComponent<Probe>("p");
    ChildSeeker& seeker = head.AddComponent<ChildSeeker>();
    head.SetActive(true);
    // The seeker looks during its own Awake. Had the tree been switched on object by object, with
    // callbacks in between, the child could still have been inactive at that moment.
    EXPECT_TRUE(seeker.foundChild);
    EXPECT_EQ(TakeJournal(), (Calls{"p.Awake", "p.OnEnable"}));
}

}  // namespace
}  // namespace platform::testing

namespace platform::testing {
namespace {

// On its way out it leaves a child object (a sound, say) and one more component behind.
class Litterer : public Behaviour {
  public:
    // Runs while the object is already being taken down, so the new probe arrives after the
    // destruction has begun.
    void OnDisable() override { gameObject().AddComponent<Probe>("late"); }
    void OnDestroy() override {
        GameObject& child = GameObject::Create("litter");
        // Attached to the dying object from within its OnDestroy, the latest point at which the
        // tree can still grow; the engine has to look for such children again or they would
        // outlive their parent.
        child.transform().SetParent(&transform());
        child.AddComponent<Probe>("litter");
    }
};

TEST_F(LifecycleTest, WhatCallbacksAddToADyingTreeGoesWithIt) {
    GameObject& doomed = GameObject::Create("doomed");
    doomed.AddComponent<Litterer>();
    Destroy(doomed);
    engine.Step(0.01);
    EXPECT_EQ(GameObject::Find("litter"), nullptr);
    EXPECT_EQ(GameObject::Find("doomed"), nullptr);
    const Calls journal = TakeJournal();
    // Exactly one call each: zero would mean that the newcomer was left behind, and two that the
    // repeated teardown took it down twice.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "litter.OnDestroy"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "late.OnDestroy"), 1);
}

}  // namespace
}  // namespace platform::testing

namespace platform::testing {
namespace {

// A process-wide singleton as the game writes it: the first one keeps itself, a later copy destroys its
// own object in Awake.
class KeptSingleton : public Probe {
  public:
    using Probe::Probe;
    void Awake() override {
        // Comes before the duplicate check, so a duplicate's Awake is in the journal too.
        Probe::Awake();
        Ref<KeptSingleton>& instance = EngineStatic<Ref<KeptSingleton>>();
        // An empty reference means that this is the first one, which claims the place. A later
        // copy leaves before it can overwrite the reference or mark itself to survive.
        if (instance && instance.Get() != this) {
            Destroy(gameObject());
            return;
        }
        instance = Ref<KeptSingleton>(*this);
        DontDestroyOnLoad(gameObject());
    }
};

TEST_F(LifecycleTest, ADuplicateThatDestroysItsObjectInAwakeGetsNoEnableStartOrFrames) {
    auto build = [](const char* label) {
        GameObject& object = GameObject::Create("singleton");
        object.AddComponent<KeptSingleton>(label).recordFrames = true;
        // The sibling does nothing special; it shows that the rest of a duplicate's object is held
        // back along with the duplicate.
        object.AddComponent<Probe>(std::string(label) + "-sibling").recordFrames = true;
    };
    engine.Scenes().AddToBuild("First", [&] { build("first"); });
    engine.Scenes().AddToBuild("Second", [&] { build("second"); });
    engine.Scenes().LoadScene("First");
    engine.Step(0.01);
    TakeJournal();
    engine.Scenes().LoadScene("Second");
    StepFrames(3);
    Calls second;
    int firstUpdates = 0;
    for (const std::string& entry : TakeJournal()) {
        // rfind with position 0 is a test for a prefix, so this gathers the entries of both the
        // duplicate and its sibling.
        if (entry.rfind("second", 0) == 0) second.push_back(entry);
        if (entry == "first.Update") ++firstUpdates;
    }
    // The sibling still awakens, as the destruction waits. Neither is enabled, so there is no
    // OnDisable before the OnDestroy.
    EXPECT_EQ(second, (Calls{"second.Awake", "second-sibling.Awake", "second.OnDestroy",
                             "second-sibling.OnDestroy"}));
    // The survivor is updated in each of the three frames, the one that loads the second scene
    // included.
    EXPECT_EQ(firstUpdates, 3);
    EXPECT_EQ(FindObjectsOfType<KeptSingleton>().size(), 1u);
}

// Runs a step of the test from its own Update or Start, to act in the middle of a frame's passes.
class Hook : public Probe {
  public:
    using Probe::Probe;
    // Notes the Start before it runs the step, so what the step causes follows it in the journal.
    // The step is kept, as Start comes once.
    void Start() override {
        Probe::Start();
        if (onStart) onStart();
    }
    void Update() override {
        // Empties the member before the call, so a step runs in one frame and not again in the
        // next. Probe::Update is not called, so the hook leaves no Update entry of its own.
        if (onUpdate) std::exchange(onUpdate, nullptr)();
    }
    std::function<void()> onStart;
    std::function<void()> onUpdate;
};

TEST_F(LifecycleTest, EachComponentWaitingForItsStartStartsOnceAndAGoneOneNever) {
    Hook& host = GameObject::Create("host").AddComponent<Hook>("h");
    Probe& twice = GameObject::Create("twice").AddComponent<Probe>("t");
    // Switched off and on while it waits for its Start, which could put it in the waiting list
    // twice; a single t.Start is expected.
    twice.SetEnabled(false);
    twice.SetEnabled(true);
    // Passed over while disabled, then enabled by a Start later in the same pass.
    Probe& late = GameObject::Create("late").AddComponent<Probe>("l");
    late.SetEnabled(false);
    Hook& enabler = GameObject::Create("enabler").AddComponent<Hook>("e");
    // `late` was created before this component, so the pass has already gone by it when this Start
    // enables it. It must still start in the same frame, after e.
    enabler.onStart = [&] { late.SetEnabled(true); };
    TakeJournal();
    engine.Step(0.01);
    EXPECT_EQ(TakeJournal(), (Calls{"h.Start", "t.Start", "e.Start", "l.OnEnable", "l.Start"}));

    // Made and destroyed within one Update: it goes down still waiting for its Start.
    host.onUpdate = [] {
        GameObject& brief = GameObject::Create("brief");
        brief.AddComponent<Probe>("b");
        Destroy(brief);
    };
    // The second frame shows that the destroyed probe does not get a Start later on; the hook's
    // step was used up in the first.
    StepFrames(2);
    EXPECT_EQ(TakeJournal(), (Calls{"b.Awake", "b.OnEnable", "b.OnDisable", "b.OnDestroy"}));
}

// The frame passes walk lists of the components that override each hook. What a component does in the
// middle of a pass (add, destroy, disable, enable, deactivate, or add from a Start) takes effect as the
// table says, and every pass keeps creation order, also after the lists are compacted.
TEST_F(LifecycleTest, ChangesInTheMiddleOfAPassTakeEffectInCreationOrder) {
    Probe& a = GameObject::Create("a").AddComponent<Probe>("a");
    Hook& hook = GameObject::Create("hook").AddComponent<Hook>("h");
    // Created after the hook, as a was before it, so a change made from the hook's Update falls
    // after a's call and before b's.
    Probe& b = GameObject::Create("b").AddComponent<Probe>("b");
    for (Probe* probe : {&a, &b}) probe->recordFrames = true;
    engine.Step(0.02);
    TakeJournal();
    // One frame of 0.02 s runs one fixed step: pending Starts, FixedUpdate, Update (the hook acts
    // between a's and b's), LateUpdate, then the destruction at the end of the frame.
    auto during = [&](std::function<void()> act) {
        // An empty function, passed as nullptr, makes the hook do nothing and gives a plain frame.
        hook.onUpdate = std::move(act);
        engine.Step(0.02);
        return TakeJournal();
    };
    const Calls steady{"a.FixedUpdate", "b.FixedUpdate", "a.Update",
                       "b.Update",      "a.LateUpdate",  "b.LateUpdate"};
    // Filled by the row that creates c and used again by the row that destroys that component, so
    // the rows between must leave it alive.
    Probe* added = nullptr;
    struct Case {
        const char* what;
        std::function<Calls()> frame;
        Calls expected;
    };
    // Each row is one frame and starts from what the row before left. That is why b has no
    // FixedUpdate in the frame that enables it again: the fixed step runs before the hook acts.
    const std::vector<Case> cases = {
        {"a steady frame", [&] { return during(nullptr); }, steady},
        {"a later component disabled in the pass misses the rest of the frame",
         [&] { return during([&] { b.SetEnabled(false); }); },
         {"a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.OnDisable", "a.LateUpdate"}},
        {"enabled again in the pass, it is called in its own place at once",
         [&] { return during([&] { b.SetEnabled(true); }); },
         {"a.FixedUpdate", "a.Update", "b.OnEnable", "b.Update", "a.LateUpdate", "b.LateUpdate"}},
        {"its object deactivated in the pass, it is called no more",
         [&] { return during([&] { b.gameObject().SetActive(false); }); },
         {"a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.OnDisable", "a.LateUpdate"}},
        {"and activated again, it takes its place again",
         [&] { return during([&] { b.gameObject().SetActive(true); }); },
         {"a.FixedUpdate", "a.Update", "b.OnEnable", "b.Update", "a.LateUpdate", "b.LateUpdate"}},
        {"one added in the pass waits for its Start in the next frame",
         [&] {
             // c is created ahead of b's Update in the journal, yet gets no frame call in this
             // frame, since its Start has not run.
             return during([&] {
                 added = &GameObject::Create("c").AddComponent<Probe>("c");
                 added->recordFrames = true;
             });
         },
         {"a.FixedUpdate", "b.FixedUpdate", "a.Update", "c.Awake", "c.OnEnable", "b.Update", "a.LateUpdate",
          "b.LateUpdate"}},
        {"then joins every pass after the others",
         [&] { return during(nullptr); },
         {"c.Start", "a.FixedUpdate", "b.FixedUpdate", "c.FixedUpdate", "a.Update", "b.Update", "c.Update",
          "a.LateUpdate", "b.LateUpdate", "c.LateUpdate"}},
        {"one destroyed in the pass runs to the end of the frame and goes",
         [&] { return during([&] { Destroy(a.gameObject()); }); },
         {"a.FixedUpdate", "b.FixedUpdate", "c.FixedUpdate", "a.Update", "b.Update", "c.Update",
          "a.LateUpdate", "b.LateUpdate", "c.LateUpdate", "a.OnDisable", "a.OnDestroy"}},
        {"the lists close up in order",
         [&] { return during(nullptr); },
         {"b.FixedUpdate", "c.FixedUpdate", "b.Update", "c.Update", "b.LateUpdate", "c.LateUpdate"}},
        {"a Start that adds a component: the new one starts in the same round and joins the frame",
         [&] {
             return during([&] {
                 // The new object is made during Update, so its Start, and the component which
                 // that adds, belong to the frame of the next row.
                 Hook& starter = GameObject::Create("s").AddComponent<Hook>("s");
                 // The capture refers to the component and not to the local name, so it is still
                 // valid when Start runs a frame later, as long as the component lives.
                 starter.onStart = [&starter] {
                     // d starts in the round of Starts that created it, ahead of the fixed step,
                     // so it takes part in the whole frame. s itself writes no frame entries
                     // because it does not record them.
                     starter.gameObject().AddComponent<Probe>("d").recordFrames = true;
                 };
             });
         },
         {"b.FixedUpdate", "c.FixedUpdate", "s.Awake", "s.OnEnable", "b.Update", "c.Update", "b.LateUpdate",
          "c.LateUpdate"}},
        {"",
         [&] { return during(nullptr); },
         {"s.Start", "d.Awake", "d.OnEnable", "d.Start", "b.FixedUpdate", "c.FixedUpdate", "d.FixedUpdate",
          "b.Update", "c.Update", "d.Update", "b.LateUpdate", "c.LateUpdate", "d.LateUpdate"}},
        {"a component destroyed on its own, its object kept, leaves the lists",
         [&] { return during([&] { Destroy(*added); }); },
         {"b.FixedUpdate", "c.FixedUpdate", "d.FixedUpdate", "b.Update", "c.Update", "d.Update",
          "b.LateUpdate", "c.LateUpdate", "d.LateUpdate", "c.OnDisable", "c.OnDestroy"}},
        {"",
         [&] { return during(nullptr); },
         {"b.FixedUpdate", "d.FixedUpdate", "b.Update", "d.Update", "b.LateUpdate", "d.LateUpdate"}},
    };
    // The rows depend on one another, so the first message to fail is the one to look at; later
    // ones may just follow from it.
    for (const Case& c : cases) EXPECT_EQ(c.frame(), c.expected) << c.what;
    // Destroying the component left its object in place, unlike the rows that destroy a whole
    // object.
    EXPECT_NE(GameObject::Find("c"), nullptr);
}

}  // namespace
}  // namespace platform::testing
