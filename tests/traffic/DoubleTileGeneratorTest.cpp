/*
 * Checks the street that the generator lays out in three rows, and how it finds a free height for
 * a tile. The engine step makes the generator build its whole street; tests of a single placement
 * call the placing methods without a step, so that only their own tiles become children. The tests
 * read the results from the order, names, positions and scales of the generator's children.
 */
#include "platform/engine/Engine.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "traffic/DoubleTileGenerator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {

namespace {

using platform::Vec3;

class DoubleTileGeneratorTest : public ::testing::Test {
  protected:
    // The three models differ only in name and tag, and "Building" is the one that carries the tag
    // which blocks a place. The lambda keeps the pointer by value; it points to a literal, so it
    // stays valid after the loop.
    void SetUp() override {
        for (const char* name : {"Road", "Building", "Ground"}) {
            engine.Assets().RegisterTemplate(name, [name](platform::GameObject& root) {
                if (std::string(name) == "Building") root.SetTag("Building");
                root.transform().SetLocalScale({1.5f, 1.5f, 1.5f});
                root.AddComponent<platform::BoxCollider>();
            });
        }
    }
    // The street is built in the next engine step, not here, so a test can still change the fields
    // of the returned generator.
    DoubleTileGenerator& Generator() {
        auto& generator =
            platform::GameObject::Create("Double Tile Generator").AddComponent<DoubleTileGenerator>();
        generator.RoadPrefabs = {platform::Assets().LoadTemplate("Road")};
        generator.BuildingPrefabs = {platform::Assets().LoadTemplate("Building")};
        generator.TerrainPrefabs = {platform::Assets().LoadTemplate("Ground")};
        return generator;
    }
    platform::GameObject& Blocker(Vec3 at, const char* tag) {
        platform::GameObject& block = platform::GameObject::Create("Blocker");
        block.SetTag(tag);
        block.transform().SetPosition(at);
        block.AddComponent<platform::BoxCollider>();
        return block;
    }

    platform::Engine engine{{}};
};

TEST_F(DoubleTileGeneratorTest, DefaultsGiveTheFixedPatternInThreeRowsWithWidenedBuildings) {
    DoubleTileGenerator& generator = Generator();
    engine.Step(1.0 / 60.0);

    const std::vector<std::string> cells{"Road", "Ground", "Ground", "Building", "Ground",
                                         "Road", "Ground", "Ground", "Building", "Ground"};
    const auto& children = generator.transform().children();
    // Ten cells of three rows. Children are stored cell by cell, so cell i has the indices 3i to
    // 3i + 2.
    ASSERT_EQ(children.size(), 30u);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // The pitch is 2.5 and the street is centred on 0: cell 0 stands at -11.25, cell 9 at
        // 11.25.
        const float x = -11.25f + 2.5f * static_cast<float>(i);
        for (std::size_t row = 0; row < 3; ++row) {
            const platform::Transform& placed = *children[3 * i + row];
            EXPECT_EQ(placed.gameObject().name(), cells[i] + "(Clone)") << "cell " << i;
            // The 4.5-wide building of row 2 reaches into the next cell, whose ground goes one pitch up.
            const float y = row == 2 && i > 0 && cells[i - 1] == "Building" ? 2.5f : 0.0f;
            // The building of cell 3 stands at x -3.75. In row 2 it is 4.5 wide and ends at -1.5,
            // past -2.0, where the ground of cell 4 begins. In the other rows it is 3 wide, ends
            // at -2.25 and leaves that ground at y 0.
            EXPECT_EQ(placed.position(), (Vec3{x, y, 2.5f * static_cast<float>(row)})) << "cell " << i;
            const Vec3 scale = cells[i] != "Building" ? Vec3{1.5f, 1.5f, 1.5f}
                               : row < 2              ? Vec3{3.0f, 1.5f, 1.5f}
                                                      : Vec3{4.5f, 1.5f, 1.5f};
            EXPECT_EQ(placed.localScale(), scale) << "cell " << i << " row " << row;
        }
    }
    EXPECT_EQ(children[9]->gameObject().tag(), "Building");
}

TEST_F(DoubleTileGeneratorTest, OnlyCollidersTaggedBuildingBlockAndATryRisesOnePitch) {
    struct Case {
        const char* tag;
        int attempts;
        bool placed;
        float y;
    };
    // With one attempt the blocked place is the only one tried, so nothing is placed; with none,
    // even a free place stays empty. The y of these two cases is not read.
    const std::vector<Case> cases = {
        {"Untagged", 10, true, 0.0f}, {"Roadside", 10, true, 0.0f}, {"Building", 10, true, 2.5f},
        {"Building", 1, false, 0.0f}, {"Untagged", 0, false, 0.0f},
    };
    for (const Case& c : cases) {
        DoubleTileGenerator& generator = Generator();
        generator.MaxPlacementAttempts = c.attempts;
        platform::GameObject& block = Blocker({20.0f, 0.0f, 0.0f}, c.tag);
        generator.PlaceObjectOnStreet(generator.RoadPrefabs[0], 20.0f, 0, 1.5f);
        ASSERT_EQ(generator.transform().childCount(), c.placed ? 1u : 0u) << c.tag << " " << c.attempts;
        if (c.placed) {
            EXPECT_EQ(generator.transform().GetChild(0).position().y, c.y);
        }
        // The next case uses the same place, so the block and the tile must be gone by then; the
        // step completes their removal.
        platform::Destroy(block);
        platform::Destroy(generator.gameObject());
        engine.Step(1.0 / 60.0);
    }
}

TEST_F(DoubleTileGeneratorTest, SeveralBuildingsPerTileStandSideBySideAtTheirWidth) {
    DoubleTileGenerator& generator = Generator();
    // Row 2 lies at z 5. Three buildings 4.5 wide stand 5.5 apart around x 100, at 94.5, 100 and
    // 105.5. The second call asks for zero buildings and must add nothing.
    generator.PlaceBuildingsOnStreet(generator.BuildingPrefabs, 100.0f, 2, 3, 4.5f);
    generator.PlaceBuildingsOnStreet(generator.BuildingPrefabs, 100.0f, 1, 0, 4.5f);
    ASSERT_EQ(generator.transform().childCount(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(generator.transform().GetChild(i).position(),
                  (Vec3{94.5f + 5.5f * static_cast<float>(i), 0.0f, 5.0f}));
    }
}

TEST_F(DoubleTileGeneratorTest, AShortCellSizeListFallsBackToTheDefaults) {
    DoubleTileGenerator& generator = Generator();
    // Only the first size is given, and it sets the height and depth of 2 and the pitch of 3. The
    // building's width of 3 has to come from the defaults. Four cells then start at x -1.5 * 3 =
    // -4.5.
    generator.BaseCellSizes = {2.0f};
    generator.StreetSize = 4;
    engine.Step(1.0 / 60.0);
    const auto& children = generator.transform().children();
    ASSERT_EQ(children.size(), 12u);
    EXPECT_EQ(children[9]->localScale(), (Vec3{3.0f, 2.0f, 2.0f})) << "building of cell 3, row 0";
    EXPECT_EQ(children[0]->position(), (Vec3{-4.5f, 0.0f, 0.0f}));
}

}  // namespace

}  // namespace game
