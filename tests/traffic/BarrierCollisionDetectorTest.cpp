/*
 * Checks that a barrier tells player cars from traffic cars by their layer. One test asks the mask
 * check directly; the other moves a car of each layer onto a barrier and reads the captured log
 * lines.
 */
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "scenes/ProjectSettings.h"
#include "traffic/BarrierCollisionDetector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {

namespace {

TEST(BarrierCollisionDetectorTest, LayerMaskTest) {
    struct Case {
        int layer;
        std::uint32_t mask;
        bool inside;
    };
    // Bit n of the mask stands for layer n: layer 10 is in 256 + 1024 but not in 256 alone. Layers
    // 0 and 31 are the ends of the range; -1 and 32 have no bit, so even a full mask excludes
    // them.
    const std::vector<Case> cases = {
        {8, 1u << 8, true},       {8, (1u << 8) | (1u << 10), true},
        {10, 1u << 8, false},     {0, 1u, true},
        {31, 1u << 31, true},     {0, 0u, false},
        {-1, 0xFFFFFFFFu, false}, {32, 0xFFFFFFFFu, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BarrierCollisionDetector::IsInLayerMask(c.layer, c.mask), c.inside)
            << c.layer << " " << c.mask;
    }
}

TEST(BarrierCollisionDetectorTest, LogsWhichKindOfCarHitTheBarrier) {
    struct Case {
        int layer;
        const char* logged;  // null: nothing
    };
    const std::vector<Case> cases = {
        {scenes::layers::kPlayerCar, "Collision with player car detected."},
        {scenes::layers::kTrafficCar, "Collision with traffic car detected. Ignored."},
        {scenes::layers::kRoadside, nullptr},
    };
    for (const Case& c : cases) {
        // A new capture and engine for each case keep the lines and objects of one case out of the
        // next.
        platform::LogCapture log;
        platform::Engine engine{{}};
        scenes::ApplyProjectSettings(engine);
        platform::GameObject& barrier = platform::GameObject::Create("Barrier");
        barrier.AddComponent<platform::BoxCollider>().SetSize({10.0f, 1.0f, 10.0f});
        auto& detector = barrier.AddComponent<BarrierCollisionDetector>();

        platform::GameObject& car = platform::GameObject::Create("Car");
        car.SetLayer(c.layer);
        // The car starts above the barrier and moves down onto it, so the contact begins during
        // the steps. The steps left after that would show a line that is repeated while the
        // contact lasts.
        car.transform().SetPosition({0.0f, 1.2f, 0.0f});
        car.AddComponent<platform::BoxCollider>();
        car.AddComponent<platform::RigidBody>().SetVelocity({0.0f, -5.0f, 0.0f});
        for (int step = 0; step < 20; ++step) engine.Step(platform::FrameClock::kFixedDeltaTime);

        // These fields hold masks with one bit set, not layer numbers, hence the shift. The test
        // leaves them as the component sets them.
        EXPECT_EQ(detector.playerCarLayer, 1u << scenes::layers::kPlayerCar);
        EXPECT_EQ(detector.trafficCarLayer, 1u << scenes::layers::kTrafficCar);
        const auto lines = log.Lines(platform::LogLevel::Info);
        if (c.logged == nullptr) {
            EXPECT_TRUE(lines.empty()) << c.layer;
        } else {
            ASSERT_EQ(lines.size(), 1u) << "once, when the contact begins";
            EXPECT_NE(lines[0].find(c.logged), std::string::npos) << lines[0];
        }
    }
}

}  // namespace

}  // namespace game
