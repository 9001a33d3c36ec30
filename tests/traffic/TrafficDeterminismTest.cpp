// A seeded race-like run gives the same traffic on every run and build.
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "traffic/TZ_TrafficCar.h"
#include "traffic/TZ_TrafficPooling.h"

#include "tests/traffic/TrafficTestScene.h"
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>

namespace game {

namespace {

struct RunResult {
    std::uint64_t checksum = 0;
    std::string listing;
};

constexpr float kPlayerSpeed = 30.0f;

// A kinematic box at x 0 stands in for the player's car, driven +z at a constant speed with the
// camera behind it; the race scene's traffic meets it. The result: millimetres of every pooled car's
// x and z, its lane and active flag, and the number of live boosters.
RunResult RunRace(TZ_GamePlayHandler::Mode mode) {
    traffic_test::TrafficScene scene(20240611);
    scene.session->gameStarted = true;
    scene.session->mode = mode;
    platform::GameObject& player = platform::GameObject::Create("Player");
    player.SetLayer(scenes::layers::kPlayerCar);
    player.transform().SetPosition({0.0f, 0.9f, 0.0f});
    player.AddComponent<platform::BoxCollider>().SetSize({1.9f, 1.3f, 4.4f});
    player.AddComponent<platform::RigidBody>().SetKinematic(true);
    scene.camera->transform().SetParent(&player.transform(), false);
    scene.camera->transform().SetLocalPosition({0.0f, 2.5f, -6.0f});
    TZ_TrafficPooling& pool = scenes::BuildRaceTraffic();

    for (int frame = 0; frame < 900; ++frame) {
        player.transform().Translate({0.0f, 0.0f, kPlayerSpeed / 60.0f}, platform::Space::World);
        scene.engine.Step(1.0 / 60.0);
    }

    RunResult result;
    std::uint64_t hash = 14695981039346656037ull;
    auto mix = [&hash](std::int64_t value) {
        for (int byte = 0; byte < 8; ++byte) {
            hash ^= static_cast<std::uint64_t>(value >> (8 * byte)) & 0xFFu;
            hash *= 1099511628211ull;
        }
    };
    std::ostringstream listing;
    for (const auto& car : pool._trafficCars) {
        const platform::Vec3 position = car->transform().position();
        const auto x = static_cast<std::int64_t>(std::lround(position.x * 1000.0f));
        const auto z = static_cast<std::int64_t>(std::lround(position.z * 1000.0f));
        const bool active = car->gameObject().activeSelf();
        mix(x);
        mix(z);
        mix(car->currentLine);
        mix(active ? 1 : 0);
        listing << x << ' ' << z << ' ' << car->currentLine << (active ? " on" : " off")
                << (car->crashed ? " crashed\n" : "\n");
    }
    mix(static_cast<std::int64_t>(pool._activeBoosters.size()));
    listing << pool._activeBoosters.size() << " boosters\n";
    result.checksum = hash;
    result.listing = listing.str();
    return result;
}

struct GoldenCase {
    TZ_GamePlayHandler::Mode mode;
    std::uint64_t checksum;
};

class TrafficDeterminism : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(TrafficDeterminism, FifteenSecondsOfRacingMatchTheGoldenChecksum) {
    const RunResult first = RunRace(GetParam().mode);
    const RunResult second = RunRace(GetParam().mode);
    EXPECT_EQ(first.listing, second.listing);
    EXPECT_EQ(first.checksum, GetParam().checksum) << std::hex << first.checksum << std::dec << "\n"
                                                   << first.listing;
}

INSTANTIATE_TEST_SUITE_P(
    Modes, TrafficDeterminism,
    ::testing::Values(GoldenCase{TZ_GamePlayHandler::Mode::OneWay, 0xacf793be106a46c1ull},
                      GoldenCase{TZ_GamePlayHandler::Mode::TwoWay, 0x28950df120c94b77ull}));

}  // namespace

}  // namespace game
