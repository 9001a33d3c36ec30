/*
 * Checks the two-row street that the generator builds in its first frame, and the methods that
 * place single tiles. Random draws are pinned where the pattern depends on them. A generator made
 * by the fixture builds its street in the next engine step, so tests set fields, pose and pins
 * before that step. Results are read from the generator's children, which are stored cell by cell
 * with row 0 first.
 */
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "traffic/StreetGenerator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {

namespace {

using platform::Vec3;

class StreetGeneratorTest : public ::testing::Test {
  protected:
    // Tiles 9 wide on a pitch of 10 leave a gap of 1, so neighbours do not block each other.
    static void Model(platform::Engine& engine, const char* name) {
        engine.Assets().RegisterTemplate(name, [](platform::GameObject& root) {
            root.transform().SetLocalScale({9.0f, 1.0f, 9.0f});
            root.AddComponent<platform::BoxCollider>();
        });
    }
    // A generator woken with its models set; it builds in the next frame's Start.
    StreetGenerator& Generator(int attempts = 10) {
        for (const char* name : {"Road", "Building", "Ground"}) Model(engine, name);
        platform::GameObject& object = platform::GameObject::Create("Street Generator");
        auto& generator = object.AddComponent<StreetGenerator>();
        const auto model = [](const char* name) {
            return std::vector<platform::Ref<platform::GameObject>>{platform::Assets().LoadTemplate(name)};
        };
        // Both rows share one model of each kind, so a tile's name tells its kind but not the list
        // it came from.
        generator.RoadPrefabsRow1 = generator.RoadPrefabsRow2 = model("Road");
        generator.BuildingPrefabsRow1 = generator.BuildingPrefabsRow2 = model("Building");
        generator.TerrainPrefabsRow1 = generator.TerrainPrefabsRow2 = model("Ground");
        generator.MaxPlacementAttempts = attempts;
        return generator;
    }

    platform::Engine engine{{}};
};

TEST_F(StreetGeneratorTest, DefaultsGiveTwoCentredRowsWithRoadOnEveryEvenCell) {
    StreetGenerator& generator = Generator();
    // The odd cells: plot, ground, plot, ground, ground.
    for (int draw : {0, 1, 0, 1, 1}) platform::Random::Source().PinInt(draw);
    engine.Step(1.0 / 60.0);

    // Draw 0 gives a building and 1 gives ground. The five pinned values go to cells 1, 3, 5, 7
    // and 9 in that order; a draw spent on an even cell would shift the pattern.
    const std::vector<std::string> cells{"Road",     "Building", "Road",   "Ground", "Road",
                                         "Building", "Road",     "Ground", "Road",   "Ground"};
    const auto& children = generator.transform().children();
    ASSERT_EQ(children.size(), 20u);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // Ten cells centred on 0 run from -45 to 45.
        const float x = -45.0f + 10.0f * static_cast<float>(i);
        for (std::size_t row = 0; row < 2; ++row) {
            const platform::Transform& placed = *children[2 * i + row];
            EXPECT_EQ(placed.gameObject().name(), cells[i] + "(Clone)") << "cell " << i;
            EXPECT_EQ(placed.position(), (Vec3{x, 0.0f, 10.0f * static_cast<float>(row)})) << "cell " << i;
            EXPECT_EQ(placed.rotation(), platform::math::Identity());
        }
    }
}

TEST_F(StreetGeneratorTest, AnOccupiedPlaceIsTriedAgainOnePitchHigher) {
    struct Case {
        int blockers;  // stacked 10 apart from y 0
        int attempts;
        bool placed;
        float y;
    };
    // Three blockers fill the heights 0, 10 and 20. The fourth try, at 30, is free, so ten
    // attempts succeed and three give up. With no attempts nothing is placed, even on free ground.
    const std::vector<Case> cases = {
        {0, 10, true, 0.0f}, {1, 10, true, 10.0f}, {3, 10, true, 30.0f},
        {3, 3, false, 0.0f}, {1, 0, false, 0.0f},  {0, 0, false, 0.0f},
    };
    Model(engine, "Road");
    float x = 0.0f;  // each case at its own place
    for (const Case& c : cases) {
        x += 100.0f;
        for (int i = 0; i < c.blockers; ++i) {
            platform::GameObject& block = platform::GameObject::Create("Lamp Post");  // any layer, any tag
            // The post is 2 and 1 off the tile's centre but inside its half width of 4.5, so the
            // whole area of the tile has to be tested, not just its centre.
            block.transform().SetPosition({x + 2.0f, 10.0f * static_cast<float>(i), 1.0f});
            block.AddComponent<platform::BoxCollider>();
        }
        auto& generator = platform::GameObject::Create("Street Generator").AddComponent<StreetGenerator>();
        generator.MaxPlacementAttempts = c.attempts;
        generator.PlaceObjectOnStreet({platform::Assets().LoadTemplate("Road")}, x, 0);
        ASSERT_EQ(generator.transform().childCount(), c.placed ? 1u : 0u) << c.blockers << " " << c.attempts;
        if (c.placed) {
            EXPECT_EQ(generator.transform().GetChild(0).position(), (Vec3{x, c.y, 0.0f}));
        }
    }
}

TEST_F(StreetGeneratorTest, BuildingsSideBySideAreCentredOnTheirCell) {
    StreetGenerator& generator = Generator();
    // Lets the generator build its own street first; otherwise the later step would add it to the
    // three buildings.
    engine.Step(1.0 / 60.0);
    generator.ClearStreets();
    // Three buildings around x 5 go to -5, 5 and 15, which are cells of the street just cleared.
    // They must land at y 0, so cleared tiles may not block a place even before the next frame.
    generator.PlaceBuildingsOnStreet(generator.BuildingPrefabsRow2, 5.0f, 1, 3);
    generator.PlaceBuildingsOnStreet(generator.BuildingPrefabsRow2, 5.0f, 1, 0);
    engine.Step(1.0 / 60.0);
    ASSERT_EQ(generator.transform().childCount(), 3u) << "the old street is gone, its places were free";
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(generator.transform().GetChild(i).position(),
                  (Vec3{-5.0f + 10.0f * static_cast<float>(i), 0.0f, 10.0f}));
    }
}

TEST_F(StreetGeneratorTest, TheStreetFollowsTheGeneratorsPlace) {
    StreetGenerator& generator = Generator();
    generator.StreetSize = 2;
    // The generator is moved after it was created but before it builds, and the street must use
    // the new pose.
    generator.transform().SetPositionAndRotation({40.0f, 0.0f, 0.0f},
                                                 platform::math::Euler(0.0f, -90.0f, 0.0f));
    engine.Step(1.0 / 60.0);
    ASSERT_EQ(generator.transform().childCount(), 4u);
    // Cell 0 at -5 along the generator's x (world +z after the turn), row 2 toward the road.
    EXPECT_LT(glm::length(generator.transform().GetChild(0).position() - Vec3{40.0f, 0.0f, -5.0f}), 1e-4f);
    // Child 1 is cell 0 in the second row, 10 along the generator's z. After the turn of -90
    // degrees that axis points to world -x, so x is 40 - 10 = 30.
    EXPECT_LT(glm::length(generator.transform().GetChild(1).position() - Vec3{30.0f, 0.0f, -5.0f}), 1e-4f);
}

}  // namespace

}  // namespace game
