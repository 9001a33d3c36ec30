/*
 * Checks how a renderer turns its local box into world bounds and how it tells materials it shares
 * from those it owns. The tests run on a fixture holding a fresh engine, in which they create
 * their renderers. Most of the material tests turn on one rule: material() replaces a shared first
 * slot with a copy that the renderer then owns, and later calls return that copy. Because asking
 * changes the slot, the tests read sharedMaterial() before material() wherever they need the
 * earlier state.
 */
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/World.h"
#include "platform/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {
namespace {

class MeshRendererTest : public ::testing::Test {
  protected:
    MeshRenderer& MakeRenderer(const std::string& name) {
        return GameObject::Create(name).AddComponent<MeshRenderer>();
    }

    // Declared before the engine, so it is built first and destroyed last, spanning the engine's
    // whole life.
    LogCapture log;
    Engine engine{Engine::Options{}};
};

// Compares each component within 1e-4, enough slack for float rotation and for expected values
// rounded to five decimals.
void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(MeshRendererTest, WorldBoundsFollowRotationScaleAndNesting) {
    struct Case {
        std::string name;
        float yaw;
        float parentScale;
        Vec3 meshCenter;
        Vec3 expectedCenter;
        // The full extent along the world axes, not half of it. A quarter turn under a doubled
        // parent makes 2 x 1 x 4 into 4 x 2 x 8 and then swaps x and z, giving 8 x 2 x 4. An
        // eighth turn gives (2 + 4) * 0.7071 = 4.2426 on both x and z.
        Vec3 expectedSize;
    };
    // A 2 x 1 x 4 box on a child at local (1, 0, 0) of a parent at (10, 0, 0).
    const std::vector<Case> cases{
        {"plain", 0.0f, 1.0f, {0, 0, 0}, {11, 0, 0}, {2, 1, 4}},
        {"turned a quarter under a doubled parent", 90.0f, 2.0f, {0, 0, 0}, {12, 0, 0}, {8, 2, 4}},
        {"off-centre mesh, turned, doubled", 90.0f, 2.0f, {0, 0, 1}, {14, 0, 0}, {8, 2, 4}},
        {"turned an eighth", 45.0f, 1.0f, {0, 0, 0}, {11, 0, 0}, {4.24264f, 1, 4.24264f}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        auto& parent = GameObject::Create("Parent");
        parent.transform().SetPosition({10, 0, 0});
        parent.transform().SetLocalScale(Vec3(test.parentScale));
        MeshRenderer& renderer = MakeRenderer("Box");
        // Position and yaw are set after parenting, so they are local to the scaled parent: x is
        // 10 + 2 * 1 = 12 when it is doubled. The child's own scale is never set, so the expected
        // sizes rely on it staying 1 here.
        renderer.transform().SetParent(&parent.transform(), false);
        renderer.transform().SetLocalPosition({1, 0, 0});
        renderer.transform().SetLocalEulerAngles({0, test.yaw, 0});
        renderer.SetLocalBounds(Bounds(test.meshCenter, {2, 1, 4}));
        ExpectNear(renderer.bounds().center, test.expectedCenter);
        ExpectNear(renderer.bounds().size(), test.expectedSize);
    }
}

TEST_F(MeshRendererTest, UnionOfBoundsCoversEveryRenderer) {
    MeshRenderer& first = MakeRenderer("A");
    first.SetLocalBounds(Bounds({0, 0, 0}, {2, 2, 2}));
    MeshRenderer& second = MakeRenderer("B");
    second.transform().SetPosition({0, 0, 10});
    second.SetLocalBounds(Bounds({0, 0, 0}, {2, 2, 2}));

    // The null entry is skipped. The boxes span z from -1 to 1 and from 9 to 11, so the union
    // reaches from -1 to 11.
    const auto both = MeshRenderer::UnionOfBounds({&first, nullptr, &second});
    ASSERT_TRUE(both.has_value());
    ExpectNear(both->min(), {-1, -1, -1});
    ExpectNear(both->max(), {1, 1, 11});
    // With no renderer there is no box at all, rather than an empty one at the origin that a
    // caller could mistake for real bounds.
    EXPECT_FALSE(MeshRenderer::UnionOfBounds({}).has_value());
}

TEST_F(MeshRendererTest, OwnInstanceLeavesTheSharedMaterialAlone) {
    auto shared = std::make_shared<Material>("CarPaint", "Lit");
    MeshRenderer& first = MakeRenderer("A");
    MeshRenderer& second = MakeRenderer("B");
    first.SetSharedMaterial(shared);
    second.SetSharedMaterial(shared);

    const auto own = first.material();
    ASSERT_NE(own, shared);
    EXPECT_EQ(own->name(), "CarPaint (Instance)");
    // A second call must not copy again, and the shared slot now holds the instance too.
    EXPECT_EQ(first.material(), own);
    EXPECT_EQ(first.sharedMaterial(), own);
    own->SetColor("_BaseColor", Color{1, 0, 0, 1});
    EXPECT_EQ(shared->color(), Color::White());
    EXPECT_EQ(second.sharedMaterial(), shared);

    // The list copied out and given back keeps the instance the renderer's own.
    first.SetSharedMaterials(first.sharedMaterials());
    // Fails if assigning a list always cleared ownership: material() would then copy the instance
    // once more.
    EXPECT_EQ(first.material(), own);
}

TEST_F(MeshRendererTest, SharedListIsCopiedOutAndReplacedWhole) {
    auto base = std::make_shared<Material>("Base", "Lit");
    auto paint = std::make_shared<Material>("Paint", "Paint");
    MeshRenderer& renderer = MakeRenderer("Car");
    renderer.SetSharedMaterials({base});

    auto list = renderer.sharedMaterials();
    list.push_back(paint);
    // The list is a copy, so adding to it leaves the renderer with one slot until the list is set.
    EXPECT_EQ(renderer.sharedMaterials().size(), 1u);
    renderer.SetSharedMaterials(list);
    ASSERT_EQ(renderer.sharedMaterials().size(), 2u);
    EXPECT_EQ(renderer.sharedMaterials()[1], paint);

    const auto instances = renderer.materials();
    EXPECT_NE(instances[0], base);
    EXPECT_NE(instances[1], paint);
    // Asking for the instances put them in the slots, so this holds only after the materials()
    // call above.
    EXPECT_EQ(renderer.sharedMaterials(), instances);
}

TEST_F(MeshRendererTest, CopiedRendererMakesItsOwnInstance) {
    MeshRenderer& original = MakeRenderer("Car");
    original.SetSharedMaterial(std::make_shared<Material>("Paint", "Lit"));
    const auto originalInstance = original.material();
    original.lightmapIndex = 3;

    MeshRenderer& copy = Instantiate(original);
    // Read before material() is called on the copy, which would replace this slot. The copy starts
    // with the original's instance but not with its ownership, so its first material() call makes
    // another.
    EXPECT_EQ(copy.sharedMaterial(), originalInstance);
    EXPECT_EQ(copy.lightmapIndex, 3);
    const auto copyInstance = copy.material();
    EXPECT_NE(copyInstance, originalInstance);
    copyInstance->SetColor(Color::Black());
    EXPECT_EQ(originalInstance->color(), Color::White());
}

TEST_F(MeshRendererTest, MaterialGivenAsOwnIsNotCopied) {
    auto given = std::make_shared<Material>("Chrome", "Lit");
    MeshRenderer& renderer = MakeRenderer("Rim");
    // An empty slot yields null; no material is made to fill it.
    EXPECT_EQ(renderer.material(), nullptr);
    renderer.SetMaterial(given);
    EXPECT_EQ(renderer.material(), given);
}

// OwnMaterial answers, without making anything, whether material() would hand out the first slot as it
// is: only for an instance the renderer owns.
TEST_F(MeshRendererTest, OwnMaterialIsTheFirstSlotOnlyWhenMaterialWouldMakeNoCopy) {
    auto shared = std::make_shared<Material>("Lamp", "Lit");
    struct Case {
        const char* what;
        // Returns a reference, so each lambda spells out its return type; a deduced one would drop
        // the reference and return a renderer by value.
        std::function<MeshRenderer&()> make;
        bool owned;
    };
    const std::vector<Case> cases = {
        {"no material", [&]() -> MeshRenderer& { return MakeRenderer("Empty"); }, false},
        {"a shared material",
         [&]() -> MeshRenderer& {
             MeshRenderer& renderer = MakeRenderer("Shared");
             renderer.SetSharedMaterial(shared);
             return renderer;
         },
         false},
        {"its instance",
         [&]() -> MeshRenderer& {
             MeshRenderer& renderer = MakeRenderer("Own");
             renderer.SetSharedMaterial(shared);
             renderer.material();
             return renderer;
         },
         true},
        {"a material given as its own",
         [&]() -> MeshRenderer& {
             MeshRenderer& renderer = MakeRenderer("Given");
             renderer.SetMaterial(std::make_shared<Material>("Chrome", "Lit"));
             return renderer;
         },
         true},
        {"the original's instance, on a copy",
         [&]() -> MeshRenderer& {
             MeshRenderer& original = MakeRenderer("Original");
             original.SetSharedMaterial(shared);
             original.material();
             return Instantiate(original);
         },
         false},
        {"its instance, let go and given back",
         [&]() -> MeshRenderer& {
             MeshRenderer& renderer = MakeRenderer("Returned");
             renderer.SetSharedMaterial(shared);
             const auto own = renderer.material();
             // Replacing the instance ends the ownership. Setting it again on the next line brings
             // it back as an ordinary shared material, since ownership belongs to the renderer's
             // slot and not to the material.
             renderer.SetSharedMaterial(shared);
             renderer.SetSharedMaterial(own);
             return renderer;
         },
         false},
    };
    for (const Case& c : cases) {
        MeshRenderer& renderer = c.make();
        // Taken first as the reference for both checks: OwnMaterial() must leave the slot as it
        // was, while material(), called last, may replace it.
        const auto before = renderer.sharedMaterial();
        const Material* own = renderer.OwnMaterial();
        EXPECT_EQ(renderer.sharedMaterial(), before) << c.what << ": nothing was made";
        EXPECT_EQ(own, c.owned ? before.get() : nullptr) << c.what;
        // With an empty slot material() also returns null, which would equal `before` and wrongly
        // read as owned.
        if (before) {
            EXPECT_EQ(renderer.material() == before, c.owned) << c.what << ": material() agrees";
        }
    }
}

}  // namespace
}  // namespace platform
