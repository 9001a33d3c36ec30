/*
 * Drives the engine frame by frame and checks what a frame does: how many fixed steps it runs, how
 * the clocks move, when scene loads activate and when preference writes are committed. Small
 * behaviours and systems count their calls or write them to a shared journal, which a test empties
 * between frames to compare one frame at a time. The sleep test depends on the order in which its
 * components were added, since a wake-up takes effect in the same frame or the next according to
 * that order.
 */
#include "platform/engine/ChangeCount.h"
#include "platform/store/PreferenceStore.h"

#include "EngineTestSupport.h"

namespace platform::testing {
namespace {

class StepCounter : public Behaviour {
  public:
    void FixedUpdate() override {
        ++fixedSteps;
        // Inside a fixed step the frame delta reads as the step length, 0.02 s, whatever the frame
        // itself lasted; the test compares this value.
        fixedDeltaSeen = Time::DeltaTime();
    }
    void Update() override { ++frames; }
    int fixedSteps = 0;
    int frames = 0;
    float fixedDeltaSeen = 0.0f;
};

using FrameLoopTest = EngineTest;

// Notes its frame callbacks in the journal; its Update sleeps on `wakesOn` while `sleepy`, and raises
// `raises` (when set) in the frame given.
class Sleeper : public Behaviour {
  public:
    Sleeper(std::string label, const ChangeCount& wakesOn) : label_(std::move(label)), wakesOn_(&wakesOn) {}

    void Update() override {
        Journal().push_back(label_ + ".Update");
        if (raises != nullptr && Time::FrameCount() == raiseInFrame) raises->Note();
        // Asked for anew in each Update that runs while `sleepy`, so one move of the count buys
        // one call and the component then sleeps again.
        if (sleepy) SleepUntil(FrameCallback::Update, *wakesOn_);
    }
    void LateUpdate() override { Journal().push_back(label_ + ".LateUpdate"); }

    bool sleepy = false;
    ChangeCount* raises = nullptr;
    std::uint64_t raiseInFrame = 0;

  private:
    std::string label_;
    const ChangeCount* wakesOn_;
};

TEST_F(FrameLoopTest, FixedStepsFollowGameTimeThroughTheAccumulator) {
    struct Case {
        double frameDelta;
        int frames;
        float timeScale;
        int expectedSteps;
    };
    // The steps are game time divided by 0.02 s: 60 frames of 1/60 s make 1 s and 50 steps, or 25
    // at half speed. The last case is cut from 1 s to 1/3 s, which holds 16 whole steps with some
    // time left over.
    const std::vector<Case> cases = {
        {1.0 / 60.0, 60, 1.0f, 50}, {1.0 / 60.0, 60, 0.5f, 25},
        {1.0 / 60.0, 60, 0.0f, 0},  {0.02, 10, 1.0f, 10},
        {0.05, 4, 1.0f, 10},        {1.0, 1, 1.0f, 16},  // a frame counts at most 1/3 s
    };
    for (const Case& c : cases) {
        // Drops the remainder of the case before, which could otherwise add a step to this one.
        Engine::Current().Clock().fixedAccumulator = 0.0;
        StepCounter& counter = GameObject::Create("counter").AddComponent<StepCounter>();
        Time::SetTimeScale(c.timeScale);
        StepFrames(c.frames, c.frameDelta);
        EXPECT_EQ(counter.fixedSteps, c.expectedSteps)
            << c.frameDelta << " s x " << c.frames << " at " << c.timeScale;
        EXPECT_EQ(counter.frames, c.frames);
        // At time scale 0 no fixed step runs, so there is no delta to compare.
        if (counter.fixedSteps > 0) {
            EXPECT_FLOAT_EQ(counter.fixedDeltaSeen, 0.02f);
        }
        Destroy(counter.gameObject());
    }
}

TEST_F(FrameLoopTest, ClocksSeparateGameRealAndLevelTime) {
    engine.Scenes().AddToBuild("Level", [] {});
    StepFrames(10, 0.1);
    // With the scale at 0 the next five frames add 0.5 s to the real and unscaled clocks and
    // nothing to game time, which stays at 1.0 s.
    Time::SetTimeScale(0.0f);
    StepFrames(5, 0.1);
    EXPECT_NEAR(Time::GameTime(), 1.0f, 1e-5f);
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 1.5f, 1e-5f);
    EXPECT_NEAR(Time::UnscaledTime(), 1.5f, 1e-5f);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.0f);
    EXPECT_NEAR(Time::UnscaledDeltaTime(), 0.1f, 1e-6f);

    Time::SetTimeScale(2.0f);
    engine.Scenes().LoadScene("Level");
    engine.Step(0.1);
    StepFrames(2, 0.1);
    // The two frames after the load count 0.1 s each at double speed, which makes 0.4 s; the frame
    // that loads the level adds nothing. The frame count is 10 + 5 + 1 + 2 = 18.
    EXPECT_NEAR(Time::TimeSinceLevelLoad(), 0.4f, 1e-5f);
    EXPECT_EQ(Time::FrameCount(), 18u);
    // A negative scale is clamped to 0, so game time cannot run backwards.
    Time::SetTimeScale(-1.0f);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
}

TEST_F(FrameLoopTest, AsynchronousLoadsReportProgressAndActivateWhenAllowed) {
    engine.Scenes().AddToBuild("Boot", [] {});
    engine.Scenes().AddToBuild("CarMainMenu", [] { GameObject::Create("menu"); });
    std::shared_ptr<AsyncLoad> load = engine.Scenes().LoadSceneAsync("CarMainMenu");
    ASSERT_TRUE(load);
    // Set before the first frame, so that the load cannot activate yet. It then waits at 0.9, and
    // the menu is not built until a frame runs with the flag set again.
    load->allowSceneActivation = false;
    StepFrames(5);
    EXPECT_FLOAT_EQ(load->progress, 0.9f);
    EXPECT_FALSE(load->isDone);
    EXPECT_EQ(GameObject::Find("menu"), nullptr);
    load->allowSceneActivation = true;
    engine.Step(0.01);
    EXPECT_TRUE(load->isDone);
    EXPECT_EQ(engine.Scenes().ActiveScene().buildIndex, 1);
    EXPECT_NE(GameObject::Find("menu"), nullptr);

    // A name missing from the build list yields null and a logged error instead of an exception.
    EXPECT_EQ(engine.Scenes().LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'Nowhere'"));
}

TEST_F(FrameLoopTest, PreferenceWritesAreCommittedAtTheEndOfTheFrame) {
    Preferences().SetInt("Currency", 30);
    EXPECT_TRUE(Preferences().HasPendingChanges());
    engine.Step(0.01);
    EXPECT_FALSE(Preferences().HasPendingChanges());
    EXPECT_EQ(Preferences().GetInt("Currency"), 30);
}

}  // namespace
}  // namespace platform::testing

namespace platform::testing {
namespace {

class LateSystem : public EngineSystem {
  public:
    void OnLateFrame(double, double) override { ++frames; }
    int frames = 0;
};

class SpawningSystem : public EngineSystem {
  public:
    void OnLateFrame(double, double) override {
        // The null check keeps it to one LateSystem. It is added while the late hooks are being
        // called, and the single step must still reach it.
        if (Engine::Current().GetSystem<LateSystem>() == nullptr) Engine::Current().AddSystem<LateSystem>();
    }
};

TEST_F(FrameLoopTest, ASystemAddedFromAHookJoinsTheSameFrame) {
    engine.AddSystem<SpawningSystem>();
    engine.Step(0.01);
    ASSERT_NE(engine.GetSystem<LateSystem>(), nullptr);
    EXPECT_EQ(engine.GetSystem<LateSystem>()->frames, 1);
}

// A sleeping Update is left out of the passes until its count moves, and then called at its own place
// in the pass: after a component before it raised the count, in the same pass; after one behind it, in
// the next frame's. Its other callbacks run on.
TEST_F(FrameLoopTest, ASleepingUpdateIsCalledAgainAtItsPlaceOnceItsCountMoves) {
    ChangeCount count;
    GameObject& object = GameObject::Create("sleepers");
    Sleeper& before = object.AddComponent<Sleeper>("before", count);
    Sleeper& sleeper = object.AddComponent<Sleeper>("sleeper", count);
    Sleeper& behind = object.AddComponent<Sleeper>("behind", count);
    // The other two stay awake and serve as raisers on either side of its place. In the first
    // frame its Update still runs, since the request to sleep is made there.
    sleeper.sleepy = true;
    engine.Step(1.0 / 60.0);
    EXPECT_EQ(TakeJournal(), (Calls{"before.Update", "sleeper.Update", "behind.Update", "before.LateUpdate",
                                    "sleeper.LateUpdate", "behind.LateUpdate"}));

    struct Case {
        const char* what;
        Sleeper* raiser;  // null: nobody raises the count this frame
        Calls updates;
    };
    // The rows are consecutive frames of one run and must keep their order: the fifth sees the
    // count raised at the end of the fourth.
    const Case cases[] = {
        {"asleep", nullptr, {"before.Update", "behind.Update"}},
        {"raised before its place", &before, {"before.Update", "sleeper.Update", "behind.Update"}},
        {"asleep again", nullptr, {"before.Update", "behind.Update"}},
        {"raised behind its place", &behind, {"before.Update", "behind.Update"}},
        {"woken by the frame before", nullptr, {"before.Update", "sleeper.Update", "behind.Update"}},
    };
    for (const Case& c : cases) {
        for (Sleeper* each : {&before, &behind}) each->raises = nullptr;
        if (c.raiser != nullptr) {
            c.raiser->raises = &count;
            // The step advances the frame count before the Updates run, so the coming frame is the
            // present count plus one.
            c.raiser->raiseInFrame = Time::FrameCount() + 1;
        }
        engine.Step(1.0 / 60.0);
        Calls expected = c.updates;
        // Sleeping concerns Update alone, so the three LateUpdates are expected in each row.
        for (const char* late : {"before.LateUpdate", "sleeper.LateUpdate", "behind.LateUpdate"})
            expected.push_back(late);
        EXPECT_EQ(TakeJournal(), expected) << c.what;
    }

    // Awake again for good once it no longer asks to sleep.
    sleeper.sleepy = false;
    // Clearing `sleepy` does not wake it: its last Update had asked to sleep again, so the count
    // has to move once more.
    count.Note();
    StepFrames(2);
    const Calls journal = TakeJournal();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "sleeper.Update"), 2);
}

}  // namespace
}  // namespace platform::testing
