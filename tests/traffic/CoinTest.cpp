/*
 * Checks who can collect a coin, what a collection pays and how the coin spins. The first test
 * lets tagged boxes touch a trigger coin through the physics step, while the second calls the
 * collection directly and needs no step. The balance is read through TZ_API, and log lines are
 * captured over the whole test.
 */
#include "game/TZ_API.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "traffic/Coin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {

namespace {

using platform::Vec3;

class CoinTest : public ::testing::Test {
  protected:
    // The box is a trigger, so a touching car is reported to the coin but not pushed away by it.
    Coin& MakeCoin(Vec3 at) {
        platform::GameObject& object = platform::GameObject::Create("Coin");
        object.transform().SetPosition(at);
        object.AddComponent<platform::BoxCollider>().SetTrigger(true);
        return object.AddComponent<Coin>();
    }
    // A resting body with one box per entry of `tags`, the first on the root.
    platform::GameObject& Toucher(Vec3 at, const std::vector<std::string>& tags) {
        platform::GameObject& root = platform::GameObject::Create("Car");
        root.transform().SetPosition(at);
        // Without gravity the body stays on the coin while the test steps.
        root.AddComponent<platform::RigidBody>().SetUseGravity(false);
        for (std::size_t i = 0; i < tags.size(); ++i) {
            platform::GameObject& part = i == 0 ? root : platform::GameObject::Create("Part");
            // The part keeps its local position, zero, so its box lies on the root's box and all
            // boxes reach the coin in the same step.
            if (i > 0) part.transform().SetParent(&root.transform(), false);
            part.SetTag(tags[i]);
            part.AddComponent<platform::BoxCollider>();
        }
        return root;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(platform::FrameClock::kFixedDeltaTime);
    }

    platform::LogCapture log;
    platform::Engine engine{{}};
};

TEST_F(CoinTest, OnlyAColliderTaggedPlayerCollectsIt) {
    struct Case {
        std::vector<std::string> tags;
        int paid;
    };
    // Over the whole table four boxes tagged "Player" enter a coin: one in the first case, two in
    // the fifth, one in the last. That is the number of log lines checked at the end, though only
    // three coins pay.
    const std::vector<Case> cases = {
        {{"Player"}, 30},
        {{"Untagged"}, 0},
        {{"player"}, 0},
        {{"TrafficCar"}, 0},
        // Two colliders of one car in the same step pay once.
        {{"Player", "Player"}, 30},
        {{"Untagged", "Player"}, 30},
    };
    for (const Case& c : cases) {
        // Clears what the case before was paid, so that the balance is the pay of this case and
        // not a sum.
        engine.Preferences().DeleteAll();
        Coin& coin = MakeCoin({0.0f, 1.0f, 0.0f});
        // The reference turns false once the object is destroyed, so it can be tested after the
        // coin is gone, when the plain reference to the coin may no longer be used.
        platform::Ref<platform::GameObject> coinObject = coin.gameObject();
        platform::GameObject& car = Toucher({0.0f, 1.0f, 0.2f}, c.tags);
        Step(2);
        EXPECT_EQ(TZ_API::GetCurrency(), c.paid) << c.tags.back();
        EXPECT_EQ(static_cast<bool>(coinObject), c.paid == 0)
            << "a collected coin is gone at the end of the frame";
        // An uncollected coin would also meet the car of the next case at the same place. The step
        // after both calls completes the removal.
        if (coinObject) platform::Destroy(*coinObject);
        platform::Destroy(car);
        Step();
    }
    // One line per entering collider tagged "Player", paid or not.
    EXPECT_EQ(log.Lines(platform::LogLevel::Info).size(), 4u);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Info, "Player collided with the coin"));
}

TEST_F(CoinTest, EachCollectionPaysExactlyItsValueAndPlaysItsSoundWhereItWas) {
    // A balance that starts at 5 tells adding from setting: 5 + 30 = 35, then 65 after the second
    // coin.
    TZ_API::AddCurrency(5);
    Coin& first = MakeCoin({3.0f, 1.0f, 7.0f});
    first.CollectCoin();
    EXPECT_EQ(TZ_API::GetCurrency(), 35);
    EXPECT_TRUE(platform::FindObjectsOfType<platform::AudioSource>().empty()) << "no sound set: none plays";

    Coin& second = MakeCoin({-2.0f, 1.0f, 40.0f});
    second.collectSound = std::make_shared<platform::AudioClip>("Coin", 0.5f);
    second.CollectCoin();
    EXPECT_EQ(TZ_API::GetCurrency(), 65);
    const auto sources = platform::FindObjectsOfType<platform::AudioSource>();
    ASSERT_EQ(sources.size(), 1u);
    EXPECT_EQ(sources[0]->transform().position(), (Vec3{-2.0f, 1.0f, 40.0f}));
}

TEST_F(CoinTest, SpinsAboutItsOwnXAxisInGameTime) {
    Coin& coin = MakeCoin({});
    // With a yaw of 90 degrees, a spin about the coin's own x axis and one about the world's x
    // axis end in different rotations.
    coin.transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    engine.Step(0.25);
    // 25 degrees about its own x axis, under its yaw.
    EXPECT_NEAR(platform::math::Angle(coin.transform().rotation(), platform::math::Euler(25.0f, 90.0f, 0.0f)),
                0.0f, 0.01f);
    // At time scale 0 the engine still steps, but game time stands still, so a spin driven by real
    // time would show here.
    platform::Time::SetTimeScale(0.0f);
    const platform::Quat frozen = coin.transform().rotation();
    engine.Step(0.25);
    EXPECT_EQ(coin.transform().rotation(), frozen);
}

}  // namespace

}  // namespace game
