/*
 * Template roads are built from plain boxes, handed to a pool that wakes with its fields already
 * set, and then run through real engine frames while a camera is put at chosen z positions. After
 * each frame the z of the pooled copies is read back in pool order and compared with hand-worked
 * values. Together the cases fix how length is measured, how copies are chained, and when a copy
 * behind the camera jumps to the far end. The camera and the pool share the fixture's engine, so
 * the camera must be moved before the frame is stepped.
 */
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/ProjectSettings.h"
#include "scenes/RoadTemplates.h"
#include "traffic/TZ_RoadPooling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace game {

namespace {

using platform::Vec3;

// These are layer numbers, not masks. A mask needs the number as a bit position, as in `1u <<
// kAsphalt` or `MaskOf(kAsphalt)`.
constexpr int kAsphalt = 11;
constexpr int kRoadside = 12;

// `size` is the full extent about `center`, in the object's own space: a length of 60 centred on 0
// covers -30 to 30. The returned reference lets a caller set lightmap fields in the same
// statement.
platform::MeshRenderer& AddRenderer(platform::GameObject& object, Vec3 center, Vec3 size) {
    auto& renderer = object.AddComponent<platform::MeshRenderer>();
    renderer.SetLocalBounds(platform::Bounds(center, size));
    return renderer;
}

platform::GameObject& Child(platform::GameObject& parent, const char* name, int layer, Vec3 at) {
    platform::GameObject& child = platform::GameObject::Create(name);
    child.SetLayer(layer);
    child.transform().SetParent(&parent.transform(), false);
    // Set after parenting, so that `at` is an offset from the parent wherever the parent stands.
    child.transform().SetLocalPosition(at);
    return child;
}

class TZ_RoadPoolingTest : public ::testing::Test {
  protected:
    // A segment template whose asphalt child runs from z 0 to `length` in its own space.
    platform::GameObject& Segment(const char* name, float length, Vec3 at = {}) {
        // For a length of 60 the child sits at z 30 with a box reaching 30 either way, which gives
        // the run from 0 to 60. The root itself has no renderer, so the length has to come from
        // the child.
        platform::GameObject& root = platform::GameObject::Create(name);
        root.transform().SetPosition(at);
        AddRenderer(Child(root, "Asphalt", kAsphalt, {0.0f, 0.0f, length * 0.5f}), {}, {10.0f, 1.0f, length});
        return root;
    }
    // Wakes when `configure` has set its fields.
    template <typename Configure>
    TZ_RoadPooling& Pool(std::vector<platform::GameObject*> templates, int copies, Configure configure) {
        platform::GameObject& object = platform::GameObject::Create("TZ_RoadPooling");
        // The object must be inactive before the component is added, otherwise the pool would wake
        // with its default fields and no templates.
        object.SetActive(false);
        auto& pool = object.AddComponent<TZ_RoadPooling>();
        pool.asphaltLayer = platform::LayerTable::MaskOf(kAsphalt);
        pool.roadAmountInPool = copies;
        for (platform::GameObject* road : templates) pool.roadObjects.push_back({road});
        // Runs after the mask, the copy count and the templates are filled in, so a test can
        // override any of them.
        configure(pool);
        object.SetActive(true);
        return pool;
    }
    TZ_RoadPooling& Pool(std::vector<platform::GameObject*> templates, int copies) {
        return Pool(std::move(templates), copies, [](TZ_RoadPooling&) {});
    }
    void Frame(float cameraZ) {
        // Moved before the step, so the pool sees this frame's camera position. Only z varies
        // between calls.
        camera->transform().SetPosition({0.0f, 3.0f, cameraZ});
        engine.Step(1.0 / 60.0);
    }
    std::vector<float> CopyZ(const TZ_RoadPooling& pool) const {
        std::vector<float> z;
        // The values stay in pool order and are not sorted, so a recycled copy shows up as a
        // changed number in its old slot.
        for (const auto& road : pool.roads) z.push_back(road->transform().position().z);
        return z;
    }

    static platform::GameObject* GameObject(const char* name) {
        for (const auto& object : platform::Engine::Current().Objects()) {
            // Slots can be empty, hence the check before the name is read. The first match wins,
            // and callers that dereference the result rely on the name existing.
            if (object && object->name() == name) return object.get();
        }
        return nullptr;
    }

    platform::LogCapture log;
    // Members are built in the order declared and destroyed in reverse. The log capture therefore
    // spans the engine's whole life, and the engine exists before the camera's initialiser creates
    // an object.
    platform::Engine engine{{}};
    platform::Ref<platform::Camera> camera = [] {
        platform::GameObject& view = platform::GameObject::Create("Main Camera");
        view.SetTag("MainCamera");
        return platform::Ref<platform::Camera>(view.AddComponent<platform::Camera>());
    }();
};

TEST_F(TZ_RoadPoolingTest, CopiesAreChainedUnderAllRoadsAndTheTemplateIsHidden) {
    platform::GameObject& road = Segment("Road", 60.0f);
    // Copies are moved while the game runs, so they must come out non-static even though their
    // template is static.
    road.SetStatic(true);
    road.transform()
        .Find("Asphalt")
        ->gameObject()
        .GetComponent<platform::MeshRenderer>()
        ->lightmapScaleOffset = {0.5f, 0.25f, 0.1f, 0.2f};
    // The lamp's box covers z -0.5 to 0.5. Counted in, it would stretch the road to 60.5, so the
    // expected 60 also shows that the roadside layer is left out of the measurement.
    AddRenderer(Child(road, "Lamp", kRoadside, {}), {}, {1.0f, 1.0f, 1.0f}).lightmapIndex = 3;
    TZ_RoadPooling& pool = Pool({&road}, 5);
    engine.Step(1.0 / 60.0);

    ASSERT_EQ(pool.roadLength, (std::vector<float>{60.0f}));
    EXPECT_EQ(CopyZ(pool), (std::vector<float>{0.0f, 60.0f, 120.0f, 180.0f, 240.0f}));
    EXPECT_EQ(pool.allRoads->name(), "All Roads");
    EXPECT_FALSE(road.activeSelf());
    EXPECT_EQ(pool.index, 0);
    EXPECT_EQ(TZ_RoadPooling::Instance(), &pool);
    for (const auto& copy : pool.roads) {
        EXPECT_TRUE(copy->activeSelf());
        EXPECT_FALSE(copy->isStatic());
        EXPECT_EQ(copy->transform().parent(), &pool.allRoads->transform());
        const auto renderers = copy->GetComponentsInChildren<platform::MeshRenderer>();
        ASSERT_EQ(renderers.size(), 2u);
        // Renderers come back in the order the children were made: the asphalt first, then the
        // lamp. Each has a different lightmap field set, so a mix-up between them would show.
        EXPECT_EQ(renderers[0]->lightmapScaleOffset, (platform::Vec4{0.5f, 0.25f, 0.1f, 0.2f}));
        EXPECT_EQ(renderers[1]->lightmapIndex, 3);
    }
}

// A copy is due when the camera's z is strictly greater than the copy's z plus twice its length.
// It then moves by the length of the whole chain, here 5 x 60 = 300.
TEST_F(TZ_RoadPoolingTest, ACopyMovesAheadOnceTheCameraIsMoreThanTwoLengthsPastIt) {
    TZ_RoadPooling& pool = Pool({&Segment("Road", 60.0f)}, 5);
    engine.Step(1.0 / 60.0);
    struct Case {
        float cameraZ;
        std::vector<float> expected;
    };
    // The cases build on each other, since each starts from the positions the last one left. At
    // 420 the copies at 120, 180 and 240 are past their limits of 240, 300 and 360 and all move in
    // one frame, while copy 0 at 300 sits exactly on its limit of 420 and stays.
    const std::vector<Case> cases = {
        {120.0f, {0.0f, 60.0f, 120.0f, 180.0f, 240.0f}},
        {120.01f, {300.0f, 60.0f, 120.0f, 180.0f, 240.0f}},
        {180.0f, {300.0f, 60.0f, 120.0f, 180.0f, 240.0f}},
        {180.01f, {300.0f, 360.0f, 120.0f, 180.0f, 240.0f}},
        {420.0f, {300.0f, 360.0f, 420.0f, 480.0f, 540.0f}},
        {420.01f, {600.0f, 360.0f, 420.0f, 480.0f, 540.0f}},
    };
    for (const Case& c : cases) {
        Frame(c.cameraZ);
        EXPECT_EQ(CopyZ(pool), c.expected) << "camera at " << c.cameraZ;
    }
}

// After the first frame copy 0 is at 300, still far more than 120 behind the camera at 1000, yet
// it waits for the next frame. A jump of the camera is thus caught up by one chain length of 300
// per frame.
TEST_F(TZ_RoadPoolingTest, ACameraFarAheadMovesEachCopyOnlyOncePerFrame) {
    TZ_RoadPooling& pool = Pool({&Segment("Road", 60.0f)}, 5);
    engine.Step(1.0 / 60.0);
    Frame(1000.0f);
    EXPECT_EQ(CopyZ(pool), (std::vector<float>{300.0f, 360.0f, 420.0f, 480.0f, 540.0f}));
    Frame(1000.0f);
    EXPECT_EQ(CopyZ(pool), (std::vector<float>{600.0f, 660.0f, 720.0f, 780.0f, 840.0f}));
}

TEST_F(TZ_RoadPoolingTest, TheCopiesFollowTheCameraThatIsMainNow) {
    TZ_RoadPooling& pool = Pool({&Segment("Road", 60.0f)}, 5);
    Frame(0.0f);
    // A chase camera takes over ahead of the first one: the copy it has left behind moves on, and the
    // first camera, no longer main, moves nothing wherever it goes.
    platform::GameObject& chase = platform::GameObject::Create("Chase Camera");
    // Just past copy 0's limit of 120 and short of copy 1's limit of 180, so exactly one copy is
    // due for this camera.
    chase.transform().SetPosition({0.0f, 3.0f, 120.01f});
    chase.AddComponent<platform::Camera>();
    chase.SetTag("MainCamera");
    camera->gameObject().SetTag("Untagged");
    // `Frame` moves the first camera, not the chase camera. A pool still holding on to the first
    // one would see 1000 and move all five copies.
    Frame(1000.0f);
    EXPECT_EQ(CopyZ(pool), (std::vector<float>{300.0f, 60.0f, 120.0f, 180.0f, 240.0f}));
    // Switched off, it hands back to the first camera.
    chase.SetActive(false);
    camera->gameObject().SetTag("MainCamera");
    // Copy 1 at 60 has its limit at 180, so 180.01 moves it alone and shows that the first camera
    // is followed again.
    Frame(180.01f);
    EXPECT_EQ(CopyZ(pool), (std::vector<float>{300.0f, 360.0f, 120.0f, 180.0f, 240.0f}));
}

TEST_F(TZ_RoadPoolingTest, TemplatesOfDifferentLengthsStayAGaplessChain) {
    // Copies alternate between the templates: Long at 0, Short at 60, Long at 100, Short at 160.
    // The chain ends at 200, which is (60 + 40) x 2 and also the distance a recycled copy moves.
    TZ_RoadPooling& pool = Pool({&Segment("Long", 60.0f), &Segment("Short", 40.0f)}, 2);
    engine.Step(1.0 / 60.0);
    ASSERT_EQ(CopyZ(pool), (std::vector<float>{0.0f, 60.0f, 100.0f, 160.0f}));
    EXPECT_FLOAT_EQ(pool.ChainLength(), 200.0f);
    // Copy 0 leaves at 120, copy 1 (length 40) at 140: each lands at the end of the chain.
    Frame(140.01f);
    EXPECT_EQ(CopyZ(pool), (std::vector<float>{200.0f, 260.0f, 100.0f, 160.0f}));
    // Steps of 7 are much shorter than the shortest segment, so moving each copy at most once per
    // frame is enough to keep up.
    for (float cameraZ = 150.0f; cameraZ < 2000.0f; cameraZ += 7.0f) {
        Frame(cameraZ);
        std::vector<std::pair<float, float>> spans;
        for (std::size_t j = 0; j < pool.roads.size(); ++j) {
            const float z = pool.roads[j]->transform().position().z;
            // Because the copies alternate, the remainder of the index by two picks the template,
            // and with it the right length.
            spans.emplace_back(z, z + pool.roadLength[j % 2]);
        }
        // Recycling leaves the copies out of road order, so they are sorted by start before each
        // is compared with its neighbour.
        std::sort(spans.begin(), spans.end());
        for (std::size_t j = 1; j < spans.size(); ++j) {
            ASSERT_FLOAT_EQ(spans[j].first, spans[j - 1].second) << "gap or overlap at camera " << cameraZ;
        }
        ASSERT_GT(spans.back().second, cameraZ) << "road ahead of the camera";
    }
}

TEST_F(TZ_RoadPoolingTest, MeasuredLength) {
    struct Case {
        const char* what;
        std::uint32_t mask;
        float rootRendererLength;  // 0: no renderer on the root
        int childLayer;
        bool childActive;
        float expected;
    };
    // The result is the extent of the joined boxes, not their sum: 0 to 60 and 40 to 100 give 100,
    // not 120. In the two-layer case both children are active asphalt, so measuring them would
    // give 100. The expected 60 is therefore a fallback length that only happens to equal the
    // first child's.
    const std::vector<Case> cases = {
        {"asphalt children only", 1u << kAsphalt, 0.0f, kAsphalt, true, 100.0f},
        {"a longer root renderer starts the box", 1u << kAsphalt, 300.0f, kAsphalt, true, 300.0f},
        {"a root renderer counts whatever its layer", 1u << kRoadside, 300.0f, kAsphalt, true, 300.0f},
        {"a child on another layer is left out", 1u << kAsphalt, 0.0f, kRoadside, true, 60.0f},
        {"a mask of two layers matches no renderer", (1u << kAsphalt) | (1u << kRoadside), 0.0f, kAsphalt,
         true, 60.0f},
        {"an inactive child is left out", 1u << kAsphalt, 0.0f, kAsphalt, false, 60.0f},
    };
    // With no templates and no copies this pool lays no road and serves only to call
    // `GetRoadLength`.
    platform::Ref<TZ_RoadPooling> measurer = Pool({}, 0);
    for (const Case& c : cases) {
        // First asphalt child runs over z 0..60; the second over z 40..100.
        platform::GameObject& road = platform::GameObject::Create(c.what);
        // The position and the quarter turn must not affect the result. Measured along world z,
        // the turned asphalt would yield its width of 10 instead of its length.
        road.transform().SetPosition({5.0f, 0.0f, 777.0f});
        road.transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
        if (c.rootRendererLength > 0.0f) {
            // The root goes on a layer that the asphalt mask does not cover, so its box can count
            // only if the root is exempt from the layer test.
            road.SetLayer(kRoadside);
            AddRenderer(road, {0.0f, 0.0f, c.rootRendererLength * 0.5f}, {1.0f, 1.0f, c.rootRendererLength});
        }
        AddRenderer(Child(road, "First", kAsphalt, {0.0f, 0.0f, 30.0f}), {}, {10.0f, 1.0f, 60.0f});
        platform::GameObject& second = Child(road, "Second", c.childLayer, {0.0f, 0.0f, 70.0f});
        AddRenderer(second, {}, {10.0f, 1.0f, 60.0f});
        second.SetActive(c.childActive);

        // The mask is read at each call, so one pool can serve all the cases.
        measurer->asphaltLayer = c.mask;
        EXPECT_FLOAT_EQ(measurer->GetRoadLength(road), c.expected) << c.what;
        platform::Destroy(road);
    }
}

// A template from the asset store is treated differently from one standing in the scene: the scene
// object is switched off once copied, while this one keeps its active flag.
TEST_F(TZ_RoadPoolingTest, InertTemplatesAreCopiedAndStayUsable) {
    engine.Assets().RegisterTemplate("Road", [](platform::GameObject& root) {
        AddRenderer(Child(root, "Asphalt", kAsphalt, {0.0f, 0.0f, 25.0f}), {}, {10.0f, 1.0f, 50.0f});
    });
    platform::GameObject* road = engine.Assets().LoadTemplate("Road");
    TZ_RoadPooling& pool = Pool({road}, 3);
    engine.Step(1.0 / 60.0);
    EXPECT_EQ(CopyZ(pool), (std::vector<float>{0.0f, 50.0f, 100.0f}));
    EXPECT_TRUE(road->activeSelf()) << "a later copy of the template must not come out inactive";
}

TEST_F(TZ_RoadPoolingTest, MissingOrUnmeasurableTemplatesFallBack) {
    platform::GameObject& bare = platform::GameObject::Create("Bare");
    TZ_RoadPooling& pool = Pool({nullptr, &bare, &Segment("Road", 60.0f)}, 2,
                                [](TZ_RoadPooling& p) { p.manualRoadLength = 45.0f; });
    engine.Step(1.0 / 60.0);
    ASSERT_EQ(pool.roadObjects.size(), 2u);
    EXPECT_EQ(pool.roadLength, (std::vector<float>{45.0f, 60.0f}));
    // The null entry is dropped, the template without a renderer takes the manual 45, and the last
    // is measured at 60. Chained in turn that gives 0, 45, 45 + 60 = 105 and 105 + 45 = 150.
    EXPECT_EQ(CopyZ(pool), (std::vector<float>{0.0f, 45.0f, 105.0f, 150.0f}));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "missing"));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "'Bare'"));
    Frame(5000.0f);  // recycling walks the remaining templates without going out of range
    EXPECT_EQ(pool.index, 0);
}

TEST_F(TZ_RoadPoolingTest, ManualLengthIsUsedForEveryTemplateWhenNotMeasuring) {
    // The template stands off the origin on all three axes, which shows what each copy takes over:
    // the first keeps the full position, later ones keep y but go to x 0.
    platform::GameObject& road = Segment("Road", 60.0f, {3.0f, 0.5f, -20.0f});
    TZ_RoadPooling& pool = Pool({&road}, 3, [](TZ_RoadPooling& p) {
        p.automaticRoadLength = false;
        p.manualRoadLength = 25.0f;
    });
    engine.Step(1.0 / 60.0);
    ASSERT_EQ(pool.roads.size(), 3u);
    EXPECT_EQ(pool.roads[0]->transform().position(), (Vec3{3.0f, 0.5f, -20.0f}))
        << "the first copy keeps its place";
    // The chain starts at the template's z: -20 + 25 = 5, then 30. Measuring the box would have
    // put this copy at 40.
    EXPECT_EQ(pool.roads[1]->transform().position(), (Vec3{0.0f, 0.5f, 5.0f}));
    EXPECT_EQ(pool.roads[2]->transform().position(), (Vec3{0.0f, 0.5f, 30.0f}));
}

TEST_F(TZ_RoadPoolingTest, TheRaceRoadStaysEndlessAt300KmH) {
    scenes::ApplyProjectSettings(engine);
    scenes::RegisterRoadTemplates(engine);
    TZ_RoadPooling& pool = scenes::BuildRaceRoad().pool;
    engine.Step(1.0 / 60.0);
    // 24 copies of 60 make a chain of 1440, the figure the distance checks below depend on.
    ASSERT_EQ(pool.roads.size(), 24u);
    EXPECT_EQ(pool.roadLength, (std::vector<float>{60.0f, 60.0f}));
    EXPECT_FALSE(GameObject("Road Segment A")->activeSelf());

    // The scenery stands beside the road and the roadside ground, on the ground: nothing had to rise.
    for (const auto& [name, count] :
         {std::pair{"Street Generator", 20u}, std::pair{"Double Tile Generator", 30u}}) {
        const platform::Transform& generator = GameObject(name)->transform();
        ASSERT_EQ(generator.childCount(), count) << name;
        for (const platform::Transform* placed : generator.children()) {
            EXPECT_GT(std::abs(placed->position().x), 18.0f) << name;
            EXPECT_EQ(placed->position().y, 0.0f) << name;
        }
    }

    // Two minutes at 300 km/h, and a frame that hit the 1/3 s cap.
    const float speed = 300.0f / 3.6f;
    float cameraZ = 0.0f;
    for (int frame = 0; frame < 7200; ++frame) {
        // The long frame stretches only the camera's travel, to about 27.8 units. `Frame` still
        // steps the engine by 1/60 s.
        const float delta = frame == 3600 ? 1.0f / 3.0f : 1.0f / 60.0f;
        cameraZ += speed * delta;
        Frame(cameraZ);
        float behind = 1e9f, ahead = -1e9f;
        for (const auto& copy : pool.roads) {
            behind = std::min(behind, copy->transform().position().z);
            ahead = std::max(ahead, copy->transform().position().z + 60.0f);
        }
        ASSERT_LT(behind, cameraZ - 10.0f) << "road under the car at frame " << frame;
        // A copy is recycled once it is more than 120 behind, so the rear of the chain stays
        // within 120 of the camera and the front reaches at least 1440 - 120 = 1320 ahead.
        ASSERT_GT(ahead - cameraZ, 1000.0f) << "road to the far clip at frame " << frame;
    }
}

}  // namespace

}  // namespace game
