/*
 * Checks how a traffic car gets its colour, first on a hand-made car and then on cars taken from
 * the pool. The table-driven test assigns the component's inputs, steps the scene so that it acts
 * on them, and compares the log and the renderer's materials with the row. The pool tests build
 * the traffic, let it settle while the cars are inactive, and then activate cars themselves,
 * because painting waits for that. Throughout, slot 0 holds the base and slot 1 the paint;
 * comparing pointers tells a copy from a shared material, while comparing colours tells what was
 * painted.
 */
#include "platform/engine/Random.h"
#include "platform/render/MeshRenderer.h"
#include "traffic/RandomTrafficCarColor.h"
#include "traffic/TZ_TrafficCar.h"
#include "traffic/TZ_TrafficPooling.h"

#include "tests/traffic/TrafficTestScene.h"
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace game {

namespace {

using platform::Color;
using platform::Material;

// One row: which of the two materials are assigned, the palette, and the index the random source
// is pinned to. With {kRed, kBlue}, a pick of 1 expects blue.
struct PaintCase {
    bool paint;
    bool base;
    std::vector<Color> colors;
    std::optional<int> pick;
    const char* log;  // expected line, at the level below
    // Read only when `log` is set; in rows with a null `log` the value has no effect.
    platform::LogLevel level;
    std::optional<Color> expectedPaint;  // none: the renderer keeps its materials
};

const Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
const Color kBlue{0.0f, 0.0f, 1.0f, 1.0f};
// Differs from both palette colours, so an unpainted copy, or a write to the template itself,
// shows up in the comparisons.
const Color kPaintTemplate{0.5f, 0.5f, 0.5f, 1.0f};

class RandomTrafficCarColorTest : public ::testing::TestWithParam<PaintCase> {
  protected:
    platform::LogCapture log;
    traffic_test::TrafficScene scene;
};

TEST_P(RandomTrafficCarColorTest, GivesTheRendererTheBaseAndAPaintedCopy) {
    const PaintCase& c = GetParam();
    auto paint = std::make_shared<Material>("Paint", "Paint");
    paint->SetColor(kPaintTemplate);
    auto base = std::make_shared<Material>("Base", "Lit");
    auto original = std::make_shared<Material>("Original", "Lit");

    platform::GameObject& car = platform::GameObject::Create("Car");
    auto& renderer = car.AddComponent<platform::MeshRenderer>();
    renderer.SetSharedMaterials({original});
    auto& colour = car.AddComponent<RandomTrafficCarColor>();
    colour.carColors = c.colors;
    if (c.paint) colour.paintMaterial = paint;
    if (c.base) colour.baseMaterial = base;
    // Must come before the step, which is where the colour is drawn. Rows without a pick have no
    // draw to fix: a material is missing or the palette is empty.
    if (c.pick) platform::Random::Source().PinInt(*c.pick);
    scene.StepPhysics();

    if (c.log != nullptr) {
        EXPECT_TRUE(log.Contains(c.level, c.log));
    } else {
        EXPECT_EQ(log.Count(platform::LogLevel::Warning) + log.Count(platform::LogLevel::Error), 0u);
    }
    const auto materials = renderer.sharedMaterials();
    // A missing material must leave the renderer exactly as it was, down to the same material
    // object, not merely an equal one.
    if (!c.expectedPaint) {
        ASSERT_EQ(materials.size(), 1u);
        EXPECT_EQ(materials[0], original);
        return;
    }
    // Stops the test here if a slot is missing, since the checks below index both.
    ASSERT_EQ(materials.size(), 2u);
    EXPECT_EQ(materials[0], base);
    EXPECT_NE(materials[1], paint) << "a copy, not the shared template";
    EXPECT_EQ(materials[1]->shaderName(), "Paint");
    EXPECT_EQ(materials[1]->color(), *c.expectedPaint);
    EXPECT_EQ(paint->color(), kPaintTemplate);
}

// An empty palette only warns: the car still gets the base and a copy, left in the template's
// colour. The last two rows differ only in the pick, so a fixed choice of colour would fail one of
// them.
INSTANTIATE_TEST_SUITE_P(
    Cases, RandomTrafficCarColorTest,
    ::testing::Values(PaintCase{false,
                                true,
                                {kRed},
                                std::nullopt,
                                "Paint and/or Base material is not assigned.",
                                platform::LogLevel::Error,
                                std::nullopt},
                      PaintCase{true,
                                false,
                                {kRed},
                                std::nullopt,
                                "Paint and/or Base material is not assigned.",
                                platform::LogLevel::Error,
                                std::nullopt},
                      PaintCase{true,
                                true,
                                {},
                                std::nullopt,
                                "No car colors defined.",
                                platform::LogLevel::Warning,
                                kPaintTemplate},
                      PaintCase{true, true, {kRed, kBlue}, 1, nullptr, platform::LogLevel::Info, kBlue},
                      PaintCase{true, true, {kRed, kBlue}, 0, nullptr, platform::LogLevel::Info, kRed}));

TEST(RandomTrafficCarColorPoolTest, APooledCarIsPaintedWhenFirstActiveAndKeepsItsColour) {
    traffic_test::TrafficScene scene;
    scenes::RaceTrafficOptions options;
    options.cars = {{scenes::traffic::kSedan, 1}};
    TZ_TrafficPooling& pool = scenes::BuildRaceTraffic(options);
    scene.StepPhysics(3);
    platform::GameObject& car = pool._trafficCars.front()->gameObject();
    auto* renderer = car.GetComponent<platform::MeshRenderer>();
    const auto unpainted = renderer->sharedMaterials();
    EXPECT_EQ(unpainted, platform::Assets()
                             .LoadTemplate(scenes::traffic::kSedan)
                             ->GetComponent<platform::MeshRenderer>()
                             ->sharedMaterials());

    car.SetActive(true);
    scene.StepPhysics();
    const auto painted = renderer->sharedMaterials();
    ASSERT_EQ(painted.size(), 2u);
    EXPECT_NE(painted[1], unpainted[1]);
    // The lists compare by pointer, so even a repaint in the same colour would fail: reactivation
    // must keep the very same copy.
    car.SetActive(false);
    car.SetActive(true);
    scene.StepPhysics();
    EXPECT_EQ(renderer->sharedMaterials(), painted);
}

// The pool makes its cars' paint ahead, long before each first starts: what a car shows is still the
// paint as it stands at that start, in a copy of its own.
TEST(RandomTrafficCarColorPoolTest, APaintMadeAheadTakesThePaintAsItStandsAtTheFirstStart) {
    traffic_test::TrafficScene scene;
    scenes::RaceTrafficOptions options;
    options.cars = {{scenes::traffic::kSedan, 2}};
    TZ_TrafficPooling& pool = scenes::BuildRaceTraffic(options);
    scene.StepPhysics(3);
    const std::shared_ptr<Material> shared =
        pool._trafficCars.front()->GetComponent<RandomTrafficCarColor>()->paintMaterial;
    const Color glow{0.25f, 0.5f, 0.75f, 1.0f};
    // Changed after the pool has settled but before either car is activated, so a copy frozen when
    // the pool was built would lack the new glow and name.
    shared->SetColor("_EmissionColor", glow);
    shared->SetName("Traffic Paint, as changed after the pool was made");

    std::vector<std::shared_ptr<Material>> paints;
    for (const auto& car : pool._trafficCars) {
        car->gameObject().SetActive(true);
        scene.StepPhysics();
        paints.push_back(car->GetComponent<platform::MeshRenderer>()->sharedMaterials().at(1));
    }
    ASSERT_EQ(paints.size(), 2u);
    EXPECT_NE(paints[0], paints[1]) << "each car its own copy";
    for (const auto& paint : paints) {
        EXPECT_NE(paint, shared);
        EXPECT_EQ(paint->GetColor("_EmissionColor"), glow);
        EXPECT_EQ(paint->name(), shared->name());
        // The draw is not pinned here, so the exact colour is open, and both cars may draw the
        // same one; only the difference from the shared paint is checked.
        EXPECT_NE(paint->color(), shared->color()) << "painted in a colour of the palette";
    }
}

}  // namespace

}  // namespace game
