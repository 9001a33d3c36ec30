/*
 * Checks how the player's car scores, pays out and ends its run, by writing its public fields and
 * stepping the engine in fixed frames of 1/64 s. The fixture builds one session and one car. Drive
 * feeds that car a speed frame by frame, TrafficCar places an obstacle next to it, and HitBy makes
 * a collision that tests pass straight to OnCollisionEnter. Results are read back from the
 * player's fields, the session's phase and end reason, the coin balance and recorded events. Many
 * expectations sit one frame or one small step on either side of a limit, so frame counts and
 * speeds must not be rounded.
 */
#include "game/IPerformanceUpgrade.h"
#include "game/TZ_API.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"
#include "race/TZ_PlayerHandler.h"

#include "tests/support/EventRecorder.h"
#include "tests/support/RaceTestSupport.h"

#include <cmath>
#include <vector>

namespace game {

namespace race_testing {
namespace {

// A started session and a hand-made player car without a vehicle controller, so that tests set its
// speed: a missing controller leaves `speed` as it is.
class TZ_PlayerHandlerTest : public TuningOnlyTest {
  protected:
    // The order matters: one frame runs with both components in place before gameStarted is set,
    // so each test begins with a session that is already under way. Gravity is off because there
    // is no road below the car to hold it up.
    TZ_PlayerHandlerTest() {
        session = &platform::GameObject::Create("Session").AddComponent<TZ_GamePlayHandler>();
        platform::GameObject& car = platform::GameObject::Create("Player");
        car.transform().SetPosition({1.0f, 0.5f, 0.0f});
        car.SetLayer(scenes::layers::kPlayerCar);
        car.AddComponent<platform::BoxCollider>().SetSize({1.8f, 1.0f, 4.0f});
        body = &car.AddComponent<platform::RigidBody>();
        body->SetUseGravity(false);
        player = &car.AddComponent<TZ_PlayerHandler>();
        engine.Step(kFrame);
        session->gameStarted = true;
    }

    // Runs frames at a fixed speed; the stuck check stays out of the way above 15 km/h.
    void Drive(float kmh, int frames) {
        // Speed and velocity are written again before each step, so nothing that happened in the
        // last frame can carry over. The body takes m/s: 108 km/h / 3.6 = 30 m/s along z.
        for (int frame = 0; frame < frames; ++frame) {
            player->speed = kmh;
            body->SetVelocity({0.0f, 0.0f, kmh / 3.6f});
            engine.Step(kFrame);
        }
    }

    // A traffic car beside the player on the given side, shown or taken away.
    platform::GameObject& TrafficCar(float x) {
        // The car is placed relative to where the player is now and does not follow it. At x = 1.2
        // its 0.5 m wide box begins 0.95 m from the player's centre, 0.05 m clear of the player's
        // 0.9 m half width: close, but not touching.
        platform::GameObject& car = platform::GameObject::Create("Traffic " + std::to_string(x));
        car.SetLayer(scenes::layers::kTrafficCar);
        car.transform().SetPosition(player->transform().position() + platform::Vec3{x, 0.0f, 0.0f});
        car.AddComponent<platform::BoxCollider>().SetSize({0.5f, 1.0f, 1.0f});
        return car;
    }

    // Tests give the impulse as a positive size and it is stored pointing backwards along z. The
    // handler's limit is in thousands, so 3990 counts as 3.99. The const_cast is needed because
    // the collision holds a mutable object while callers may pass a const one.
    platform::Collision HitBy(const platform::GameObject& other, float impulse) {
        platform::Collision collision;
        collision.gameObject = const_cast<platform::GameObject&>(other);
        collision.impulse = {0.0f, 0.0f, -impulse};
        return collision;
    }

    // These point to objects made through the engine, and the fixture does not delete them.
    TZ_GamePlayHandler* session = nullptr;
    platform::RigidBody* body = nullptr;
    TZ_PlayerHandler* player = nullptr;
};

TEST_F(TZ_PlayerHandlerTest, ScoreAndTimersFollowTheThresholds) {
    struct Case {
        float kmh;
        bool gainsScore;
        bool highSpeed;
    };
    // Pairs on either side of both limits: 80 km/h already scores and 100 km/h already counts as
    // high speed, so both comparisons include the limit itself.
    const Case cases[] = {
        {79.9f, false, false}, {80.0f, true, false}, {99.9f, true, false}, {100.0f, true, true}};
    for (const Case& c : cases) {
        // Both totals are cleared for each case, since they would otherwise still be above zero
        // from the case before.
        player->score = 0.0f;
        player->highSpeedTotal = 0.0f;
        Drive(c.kmh, 64);
        EXPECT_EQ(player->score > 0.0f, c.gainsScore) << c.kmh;
        EXPECT_EQ(player->highSpeedTotal > 0.0f, c.highSpeed) << c.kmh;
        if (c.gainsScore) {
            // Points grow with speed: 80 km/h for 64 frames gives 80 * 0.05 = 4 points. The
            // tolerance is less than one frame's worth, 4 / 64 = 0.0625.
            EXPECT_NEAR(player->score, c.kmh * 0.05f, 0.05f) << "5 points a second at 100 km/h";
        }
    }
}

TEST_F(TZ_PlayerHandlerTest, DistanceCountsOnlyTheCarsOwnTravelAcrossAWorldShift) {
    Drive(108.0f, 64);  // 30 m/s for one second, 1 km from the origin would also be counted otherwise
    // Distance is in kilometres. The first frame has no earlier position to measure from, so 63 of
    // the 64 frames count: 0.030 * 63 / 64 = about 0.0295 km.
    EXPECT_NEAR(player->distance, 0.030f * 63.0f / 64.0f, 0.002f) << "the first counted frame adds nothing";
    const float before = player->distance;
    const platform::Vec3 shift{0.0f, 0.0f, -1000.0f};
    // The car is moved first and then told of the same shift. Without the call the next frame
    // would take the jump for about 1 km of travel instead of 0.030 / 64 = 0.0005 km.
    player->transform().SetPosition(player->transform().position() + shift);
    player->OnWorldShifted(shift);
    Drive(108.0f, 1);
    EXPECT_NEAR(player->distance - before, 0.030f / 64.0f, 0.001f) << "the shift itself is no travel";
}

TEST_F(TZ_PlayerHandlerTest, NearMissesPayTheChainBonusUpToTheCap) {
    test_support::EventRecorder nearMisses(TZ_PlayerHandler::OnNearMiss());
    // Reads the whole recording again at each call, so it lists the bonuses in the order they were
    // raised so far.
    const auto bonuses = [&] {
        std::vector<int> values;
        for (const auto& raise : nearMisses.raises()) values.push_back(std::get<1>(raise.args));
        return values;
    };
    // One near miss takes six frames: three with the car alongside, so that it is noticed, and
    // three after it is hidden, so that it counts as passed. At 150 km/h three frames cover about
    // 1.95 m, less than the 2.5 m at which the two boxes would no longer be level.
    auto pass = [&](float x) {
        platform::GameObject& car = TrafficCar(x);
        Drive(150.0f, 3);
        car.SetActive(false);
        Drive(150.0f, 3);
        platform::Destroy(car);
    };
    pass(-1.2f);
    pass(1.2f);
    pass(-1.2f);
    // The values fit 100 * chain length / 1.5, held between 100 and 2000: the second gives 133.33
    // and the third 200. The event carries whole points.
    EXPECT_EQ(bonuses(), (std::vector<int>{100, 133, 200}));
    std::vector<Side> sides;
    for (const auto& raise : nearMisses.raises()) {
        EXPECT_EQ(std::get<0>(raise.args), player);
        sides.push_back(std::get<2>(raise.args));
    }
    EXPECT_EQ(sides, (std::vector<Side>{Side::Left, Side::Right, Side::Left}));
    // The points for driving are taken off first: three passes of six frames are 18 frames, 150 *
    // 0.05 * 18 / 64 = about 2.11. What is left shows that the score keeps the fraction of 133.333
    // that the event drops.
    EXPECT_NEAR(player->score - 150.0f * 0.05f * 18.0f / 64.0f, 100.0f + 133.333f + 200.0f, 0.1f);
    EXPECT_EQ(player->nearMisses, 3);

    // Set to 29 so that a single pass makes the 30th near miss, where 100 * 30 / 1.5 reaches 2000.
    player->combo = 29;
    pass(1.2f);
    EXPECT_EQ(nearMisses.last<1>(), 2000) << "capped from the 30th near miss of a chain";
    EXPECT_EQ(player->maxCombo, 30);

    Drive(150.0f, 128);  // more than 2 s without a near miss ends the chain
    EXPECT_EQ(player->combo, 0);
    pass(-1.2f);
    EXPECT_EQ(nearMisses.last<1>(), 100);
}

// At exactly 80 km/h the car still earns driving points, but a near miss needs more than that. The
// car on the left must still be let go, or its name would stay behind as the one being passed.
TEST_F(TZ_PlayerHandlerTest, NearMissesNeedToBeStrictlyAboveTheScoreThreshold) {
    test_support::EventRecorder nearMisses(TZ_PlayerHandler::OnNearMiss());
    platform::GameObject& car = TrafficCar(-1.2f);
    Drive(80.0f, 3);
    car.SetActive(false);
    Drive(80.0f, 3);
    EXPECT_EQ(nearMisses.count(), 0u);
    EXPECT_FALSE(player->currentTrafficCarNameLeft) << "forgotten without a bonus";
}

TEST_F(TZ_PlayerHandlerTest, HardTrafficHitsEndTheRunAndOtherHardHitsOnlyResetTheCombo) {
    platform::GameObject& barrier = platform::GameObject::Create("Barrier");
    barrier.SetLayer(scenes::layers::kRoadside);
    platform::GameObject& traffic = TrafficCar(5.0f);
    player->combo = 3;
    // No frame is stepped in this test: each hit is handled inside the call, so the fields can be
    // checked straight after it.
    player->OnCollisionEnter(HitBy(traffic, 3990.0f));
    EXPECT_EQ(player->combo, 3) << "3.99 is below the threshold";
    player->OnCollisionEnter(HitBy(barrier, 9000.0f));
    EXPECT_EQ(player->combo, 0);
    EXPECT_FALSE(player->crashed);

    // Each value pays its own part, with fractions dropped: 12.5 km * 360 = 4500, 12 near misses *
    // 30 = 360, 35.5 s * 20 = 710, and 20.25 s * 30 = 607.5, paid as 607. Together they make 6177.
    player->distance = 12.5f;
    player->nearMisses = 12;
    player->highSpeedTotal = 35.5f;
    player->opposideDirectionTotal = 20.25f;
    test_support::EventRecorder died(TZ_GamePlayHandler::OnPlayerDied());
    test_support::EventRecorder coinChanges(TZ_API::OnPlayerCoinsChanged());
    player->OnCollisionEnter(HitBy(traffic, 4000.0f));
    EXPECT_TRUE(player->crashed);
    EXPECT_EQ(session->EndReason(), RunEnd::Crash);
    EXPECT_EQ(session->Phase(), RacePhase::Crashed);
    EXPECT_TRUE(body->isKinematic());
    ASSERT_EQ(died.count(), 1u);
    EXPECT_EQ(died.last<0>(), player);
    EXPECT_EQ(died.last<1>(), (TZ_GamePlayHandler::Money{4500, 360, 710, 607}));
    EXPECT_EQ(TZ_API::GetCurrency(), 6177);
    EXPECT_EQ(coinChanges.count(), 4u) << "one balance change per money part";
    // Compares frame numbers: the four balance changes fall in the same frame as the death event.
    EXPECT_EQ(coinChanges.frames(), std::vector<std::uint64_t>(4, died.frames()[0]))
        << "paid before the death";
    player->OnCollisionEnter(HitBy(traffic, 9000.0f));
    EXPECT_EQ(TZ_API::GetCurrency(), 6177) << "a run ends once";
    EXPECT_EQ(died.count(), 1u);
}

TEST_F(TZ_PlayerHandlerTest, TheBombArmsAboveEightyDrainsBelowAndGoesOff) {
    session->mode = TZ_GamePlayHandler::Mode::Bomb;
    // A whole second at exactly 80 km/h leaves the bomb unarmed; a single frame at 81 arms it.
    Drive(80.0f, 64);
    EXPECT_FALSE(player->bombTriggered);
    Drive(81.0f, 1);
    EXPECT_TRUE(player->bombTriggered);
    EXPECT_EQ(player->bombHealth, 100.0f) << "the arming frame charges nothing";

    // In bomb mode a hard traffic hit costs charge instead of ending the run: an impulse of 10000
    // counts as 10 and takes 30 of the 100.
    player->OnCollisionEnter(HitBy(TrafficCar(6.0f), 10000.0f));
    EXPECT_NEAR(player->bombHealth, 70.0f, 1e-4f);
    EXPECT_FALSE(player->crashed);

    // Back to full charge so that the drain is timed apart from the hit. It loses 10 a second, 10
    // / 64 = 0.15625 a frame, which a float holds exactly. After 639 frames one such step is left,
    // and frame 640 uses it up.
    player->bombHealth = 100.0f;
    Drive(60.0f, 639);
    EXPECT_FALSE(player->crashed);
    Drive(60.0f, 1);
    EXPECT_TRUE(player->crashed) << "10 s at 80 km/h or less from full charge";
    EXPECT_EQ(session->EndReason(), RunEnd::Bomb);
    EXPECT_TRUE(body->isKinematic());
}

TEST_F(TZ_PlayerHandlerTest, TimeAttackEndsWhenTheClockRunsOutAndStopsWhilePaused) {
    session->mode = TZ_GamePlayHandler::Mode::TimeAttack;
    // With the time scale at zero frames still run but game time stands still, so the clock must
    // keep its full 100 s.
    platform::Time::SetTimeScale(0.0f);
    Drive(120.0f, 64);
    EXPECT_EQ(player->timeLeft, 100.0f);
    platform::Time::SetTimeScale(1.0f);
    // 6400 frames of 1/64 s are exactly the 100 s on the clock, and the run is still alive after
    // them. The next frame ends it, with the time left at zero and not below.
    Drive(120.0f, 6400);
    EXPECT_FALSE(player->crashed);
    EXPECT_EQ(session->EndReason(), RunEnd::None);
    Drive(120.0f, 1);
    EXPECT_TRUE(player->crashed);
    EXPECT_EQ(player->timeLeft, 0.0f);
    EXPECT_EQ(session->EndReason(), RunEnd::TimeUp);
}

TEST_F(TZ_PlayerHandlerTest, GivingUpEndsTheRunLikeACrashWithItsOwnReason) {
    // One kilometre is the only earning here, so the payout is 1 * 360. The phase is the same as
    // after a crash; the end reason is what tells the two apart.
    player->distance = 1.0f;
    player->GameOver(RunEnd::GivenUp);
    EXPECT_TRUE(player->crashed);
    EXPECT_EQ(TZ_API::GetCurrency(), 360) << "paid like any ending";
    EXPECT_EQ(session->EndReason(), RunEnd::GivenUp);
    EXPECT_EQ(session->Phase(), RacePhase::Crashed);
}

// Stands in for a garage performance upgrade: records the maxima it was given.
class FakeUpgrade : public platform::Behaviour, public IPerformanceUpgrade {
  public:
    void ApplyUpgradeMaxima(const UpgradeMaxima& maxima) override { given.push_back(maxima); }
    // Gets one entry per call, so its size also shows how often the maxima were handed over.
    std::vector<UpgradeMaxima> given;
};

TEST_F(TZ_PlayerHandlerTest, WakingWritesTheCarsMaximaIntoEachUpgradeBelowIt) {
    platform::GameObject& car = platform::GameObject::Create("Car");
    // The car is kept inactive while it is put together. The handler hands out its maxima when it
    // wakes, so the fields and the child upgrades must be in place before SetActive(true).
    car.SetActive(false);
    std::vector<FakeUpgrade*> upgrades;
    for (const char* name : {"Engine", "Brake"}) {
        platform::GameObject& child = platform::GameObject::Create(name);
        child.transform().SetParent(&car.transform(), false);
        upgrades.push_back(&child.AddComponent<FakeUpgrade>());
    }
    TZ_PlayerHandler& handler = car.AddComponent<TZ_PlayerHandler>();
    handler.maxEngineTorque = 350.0f;
    handler.maxSpeed = 400.0f;
    car.SetActive(true);
    for (const FakeUpgrade* upgrade : upgrades) {
        ASSERT_EQ(upgrade->given.size(), 1u);
        EXPECT_EQ(upgrade->given[0].engineTorque, 350.0f);
        // Brake torque and handling strength were not set above, so these are the handler's own
        // defaults, passed on with the two changed values.
        EXPECT_EQ(upgrade->given[0].brakeTorque, 2000.0f);
        EXPECT_EQ(upgrade->given[0].handlingStrength, 0.1f);
        EXPECT_EQ(upgrade->given[0].speed, 400.0f);
    }
}

TEST_F(TZ_PlayerHandlerTest, AStuckOrStrayedCarIsPutBackOnTheRoad) {
    struct Case {
        platform::Vec3 position;
        float kmh;
        bool reset;
    };
    // Limits for being put back: 15 km/h or slower, more than 20 m to the side, or too far below
    // the road. Exactly 20 m to the side is still allowed.
    const Case cases[] = {
        {{3, 0.5f, 100}, 15.0f, true},     {{3, 0.5f, 100}, 15.1f, false},  {{20, 0.5f, 100}, 90.0f, false},
        {{20.1f, 0.5f, 100}, 90.0f, true}, {{0, -20.5f, 100}, 90.0f, true},
    };
    for (const Case& c : cases) {
        player->transform().SetPositionAndRotation(c.position, platform::math::Euler(0, 40, 0));
        player->speed = c.kmh;
        engine.Step(kFrame);
        const platform::Vec3 at = player->transform().position();
        if (c.reset) {
            EXPECT_NEAR(at.x, 0.0f, 1e-3f);
            // The car returns to the middle of the road 15 m further on, 100 + 15 = 115, and rolls
            // at 12 m/s. The wide tolerance covers the distance it may move in that frame, 12 / 64
            // = about 0.19 m.
            EXPECT_NEAR(at.z, 115.0f, 0.5f);
            EXPECT_NEAR(body->velocity().z, 12.0f, 0.01f);
        } else {
            EXPECT_NEAR(at.x, c.position.x, 0.1f) << c.kmh;
        }
    }
}

}  // namespace
}  // namespace race_testing

}  // namespace game
