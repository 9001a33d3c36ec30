/*
 * Checks what one Engine::Step does with time, scene loads, preferences and systems. The frame
 * delta is scaled into game time, which feeds an accumulator that pays for fixed steps of 0.02 s,
 * while real and unscaled time ignore the scale. Scene activation, the commit of preferences and
 * the late hooks of systems also happen inside Step, so the tests queue work first and look at the
 * result after stepping.
 */
#include "platform/store/PreferenceStore.h"

#include "EngineTestSupport.h"

namespace platform::testing {
namespace {

class StepCounter : public Behaviour {
  public:
    void FixedUpdate() override {
        ++fixedSteps;
        // Inside a fixed step DeltaTime reads the length of that step, not of the frame.
        fixedDeltaSeen = Time::DeltaTime();
    }
    void Update() override { ++frames; }
    int fixedSteps = 0;
    int frames = 0;
    float fixedDeltaSeen = 0.0f;
};

using FrameLoopTest = EngineTest;

TEST_F(FrameLoopTest, FixedStepsFollowGameTimeThroughTheAccumulator) {
    struct Case {
        double frameDelta;
        int frames;
        float timeScale;
        int expectedSteps;
    };
    // At half speed, 60 frames of 1/60 s make 0.5 s of game time, and 0.5 / 0.02 gives 25 steps.
    // The last case is cut from 1 s to 1/3 s, which pays for 16 whole steps.
    const std::vector<Case> cases = {
        {1.0 / 60.0, 60, 1.0f, 50}, {1.0 / 60.0, 60, 0.5f, 25},
        {1.0 / 60.0, 60, 0.0f, 0},  {0.02, 10, 1.0f, 10},
        {0.05, 4, 1.0f, 10},        {1.0, 1, 1.0f, 16},  // a frame counts at most 1/3 s
    };
    for (const Case& c : cases) {
        // Time left over from the previous case would otherwise pay for part of a step in this
        // one.
        Engine::Current().Clock().fixedAccumulator = 0.0;
        StepCounter& counter = GameObject::Create("counter").AddComponent<StepCounter>();
        Time::SetTimeScale(c.timeScale);
        StepFrames(c.frames, c.frameDelta);
        EXPECT_EQ(counter.fixedSteps, c.expectedSteps)
            << c.frameDelta << " s x " << c.frames << " at " << c.timeScale;
        EXPECT_EQ(counter.frames, c.frames);
        if (counter.fixedSteps > 0) {
            EXPECT_FLOAT_EQ(counter.fixedDeltaSeen, 0.02f);
        }
        // The old counter stays until the end of the next frame. That does no harm, since the next
        // case reads a counter of its own.
        Destroy(counter.gameObject());
    }
}

TEST_F(FrameLoopTest, ClocksSeparateGameRealAndLevelTime) {
    engine.Scenes().AddToBuild("Level", [] {});
    StepFrames(10, 0.1);
    Time::SetTimeScale(0.0f);
    StepFrames(5, 0.1);
    // Ten frames of 0.1 s ran at normal speed and five at scale 0: game time stops at 1.0 while
    // the other clocks reach 1.5.
    EXPECT_NEAR(Time::GameTime(), 1.0f, 1e-5f);
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 1.5f, 1e-5f);
    EXPECT_NEAR(Time::UnscaledTime(), 1.5f, 1e-5f);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.0f);
    EXPECT_NEAR(Time::UnscaledDeltaTime(), 0.1f, 1e-6f);

    Time::SetTimeScale(2.0f);
    engine.Scenes().LoadScene("Level");
    // The load happens in this frame, and the level clock starts from it. The two frames after it
    // add 2 x 0.1 s at double speed, which makes the 0.4 below. The frame count goes on across the
    // load: 10 + 5 + 1 + 2 = 18.
    engine.Step(0.1);
    StepFrames(2, 0.1);
    EXPECT_NEAR(Time::TimeSinceLevelLoad(), 0.4f, 1e-5f);
    EXPECT_EQ(Time::FrameCount(), 18u);
    // A negative scale is stored as 0, so game time cannot run backwards.
    Time::SetTimeScale(-1.0f);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
}

TEST_F(FrameLoopTest, AsynchronousLoadsReportProgressAndActivateWhenAllowed) {
    engine.Scenes().AddToBuild("Boot", [] {});
    engine.Scenes().AddToBuild("CarMainMenu", [] { GameObject::Create("menu"); });
    std::shared_ptr<AsyncLoad> load = engine.Scenes().LoadSceneAsync("CarMainMenu");
    ASSERT_TRUE(load);
    // Holds the load at 0.9 for as long as it is false, however many frames pass. The scene's
    // builder has not run by then, so its object cannot be found.
    load->allowSceneActivation = false;
    StepFrames(5);
    EXPECT_FLOAT_EQ(load->progress, 0.9f);
    EXPECT_FALSE(load->isDone);
    EXPECT_EQ(GameObject::Find("menu"), nullptr);
    load->allowSceneActivation = true;
    // One frame after permission is enough to activate the scene. It was added second, hence build
    // index 1.
    engine.Step(0.01);
    EXPECT_TRUE(load->isDone);
    EXPECT_EQ(engine.Scenes().ActiveScene().buildIndex, 1);
    EXPECT_NE(GameObject::Find("menu"), nullptr);

    // An unknown name yields no load object at all, so callers have to check the pointer.
    EXPECT_EQ(engine.Scenes().LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'Nowhere'"));
}

TEST_F(FrameLoopTest, PreferenceWritesAreCommittedAtTheEndOfTheFrame) {
    Preferences().SetInt("Currency", 30);
    // The write is readable at once but stays pending until a frame ends.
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
        // The check keeps later frames from adding a second one. Adding from inside the hook
        // extends the set of systems while the engine is going through it.
        if (Engine::Current().GetSystem<LateSystem>() == nullptr) Engine::Current().AddSystem<LateSystem>();
    }
};

TEST_F(FrameLoopTest, ASystemAddedFromAHookJoinsTheSameFrame) {
    engine.AddSystem<SpawningSystem>();
    engine.Step(0.01);
    ASSERT_NE(engine.GetSystem<LateSystem>(), nullptr);
    // Exactly one call: the newcomer is neither left out of the frame that added it nor called
    // twice.
    EXPECT_EQ(engine.GetSystem<LateSystem>()->frames, 1);
}

}  // namespace
}  // namespace platform::testing
