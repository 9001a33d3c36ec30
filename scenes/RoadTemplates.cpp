/*
 * Provides the road of a race scene in two stages. Registration stores builder functions for the
 * coin and the scenery models under fixed names; building then creates two segment templates, the
 * pool that copies them, the floating-origin object and, on request, the scenery generators. The
 * generators look their models up by those same names, so registration has to come first. The
 * segments need no registered model, as they are put together directly from child objects with
 * boxes, renderers and one shared set of materials.
 */
#include "scenes/RoadTemplates.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/ProjectSettings.h"
#include "traffic/BarrierCollisionDetector.h"
#include "traffic/Coin.h"
#include "traffic/DoubleTileGenerator.h"
#include "traffic/StreetGenerator.h"
#include "traffic/TZ_BarrierCollisionProtector.h"
#include "traffic/TZ_FixFloatingOrigin.h"
#include "traffic/TZ_LightBox.h"
#include "traffic/TZ_RoadPooling.h"

#include <memory>
#include <string>

namespace scenes {
namespace {

std::shared_ptr<platform::Material> LitMaterial(std::string name, platform::Color color) {
    auto material = std::make_shared<platform::Material>(std::move(name), "Lit");
    material->SetColor(color);
    return material;
}

// Center and size are in the object's own space, so the transform's scale multiplies them: a unit
// box under a scale of 8 covers 8 units. The material is shared, not copied, by the renderers that
// receive the same pointer.
platform::MeshRenderer& AddRenderer(platform::GameObject& object, platform::Vec3 center, platform::Vec3 size,
                                    std::shared_ptr<platform::Material> material) {
    auto& renderer = object.AddComponent<platform::MeshRenderer>();
    renderer.SetLocalBounds(platform::Bounds(center, size));
    renderer.SetSharedMaterial(std::move(material));
    return renderer;
}

// Returns the collider so that a caller can go on to set what only some boxes need, such as a
// centre or friction.
platform::BoxCollider& AddBox(platform::GameObject& object, platform::Vec3 size, bool trigger = false) {
    auto& box = object.AddComponent<platform::BoxCollider>();
    box.SetSize(size);
    box.SetTrigger(trigger);
    return box;
}

// The position is set after parenting because it is measured from the parent: in a segment that
// starts at z -120, a child at local z 30 stands at z -90.
platform::GameObject& Child(platform::GameObject& parent, std::string name, int layer,
                            platform::Vec3 localPosition) {
    platform::GameObject& child = platform::GameObject::Create(std::move(name));
    child.SetLayer(layer);
    child.transform().SetParent(&parent.transform(), false);
    child.transform().SetLocalPosition(localPosition);
    return child;
}

// A solid box of unit size whose template scale gives its size, as the generators expect. Standing
// models rise from their origin; flat ones lie just below it, so that their tops are at the origin.
enum class Rest { Standing, Flat };
// The half-unit centre offset is scaled along with the box. A standing model of height 18
// therefore reaches from y 0 to 18, and a flat one of height 0.2 from y -0.2 to 0, so both kinds
// can be placed at the same ground height. Only standing models get the "Building" tag.
void BuildUnitBox(platform::GameObject& root, platform::Vec3 scale, platform::Color color, Rest rest) {
    const platform::Vec3 center{0.0f, rest == Rest::Standing ? 0.5f : -0.5f, 0.0f};
    root.SetLayer(layers::kRoadside);
    if (rest == Rest::Standing) root.SetTag("Building");
    root.transform().SetLocalScale(scale);
    AddBox(root, {1.0f, 1.0f, 1.0f}).SetCenter(center);
    AddRenderer(root, center, {1.0f, 1.0f, 1.0f}, LitMaterial(root.name(), color));
}

void BuildCoin(platform::GameObject& root) {
    root.SetLayer(layers::kRoadside);
    root.AddComponent<game::Coin>();
    // A disc facing the driver, tumbling about its own x axis inside a trigger cube.
    AddBox(root, {1.2f, 1.2f, 1.2f}, true);
    // Thinnest along z, the driving direction. In x and y the disc stays 0.1 inside the trigger on
    // each side: (1.2 - 1.0) / 2.
    AddRenderer(root, {}, {1.0f, 1.0f, 0.15f}, LitMaterial("Coin", {1.0f, 0.8f, 0.1f, 1.0f}));
}

// Created once per BuildRaceRoad call and passed to both segments, so equal parts of A and B use
// the same material object. A colour changed on one of them shows on all parts that share it.
struct SegmentMaterials {
    std::shared_ptr<platform::Material> asphalt = LitMaterial("Asphalt", {0.16f, 0.16f, 0.18f, 1.0f});
    std::shared_ptr<platform::Material> ground = LitMaterial("Roadside Ground", {0.25f, 0.4f, 0.2f, 1.0f});
    std::shared_ptr<platform::Material> barrier = LitMaterial("Barrier", {0.7f, 0.7f, 0.72f, 1.0f});
    std::shared_ptr<platform::Material> pole = LitMaterial("Lamp Pole", {0.3f, 0.3f, 0.32f, 1.0f});
    std::shared_ptr<platform::Material> lampBox = LitMaterial("Lamp Box", platform::Color::White());
};

// Builds one side's solid wall and its push-back trigger, mirrored by the sign. With a road width
// of 16 the edge is at 8: the wall is centred at 8.25 and covers 8 to 8.5, while the 1.5 wide
// trigger is centred at 7.75 and covers 7 to 8.5. A car drifting outwards thus enters the trigger
// before it touches the wall.
void BuildBarrier(platform::GameObject& segment, const RaceRoadOptions& options,
                  const SegmentMaterials& materials, game::TZ_BarrierCollisionProtector::CollisionSide side) {
    const bool left = side == game::TZ_BarrierCollisionProtector::CollisionSide::Left;
    const float sign = left ? -1.0f : 1.0f;
    const float edge = options.roadWidth * 0.5f;
    const float length = options.segmentLength;
    const std::string suffix = left ? " Left" : " Right";

    platform::GameObject& barrier =
        Child(segment, "Barrier" + suffix, layers::kRoadside, {sign * (edge + 0.25f), 0.5f, length * 0.5f});
    AddBox(barrier, {0.5f, 1.0f, length});
    AddRenderer(barrier, {}, {0.5f, 1.0f, length}, materials.barrier);
    barrier.AddComponent<game::BarrierCollisionDetector>();

    // From the barrier's outer face to 1 unit onto the asphalt.
    platform::GameObject& trigger = Child(segment, "Barrier Trigger" + suffix, layers::kRoadside,
                                          {sign * (edge - 0.25f), 1.0f, length * 0.5f});
    AddBox(trigger, {1.5f, 2.0f, length}, true);
    trigger.AddComponent<game::TZ_BarrierCollisionProtector>().collisionSide = side;
}

// The side is -1 for left and 1 for right. On a road of width 16 the pole stands at 9, one unit
// past the edge, and the head hangs 1.5 units back towards the road, at 7.5, which is above the
// asphalt. The pole is 8 units tall and centred at y 4, so its top meets the head at y 8.
void BuildLamp(platform::GameObject& segment, const RaceRoadOptions& options,
               const SegmentMaterials& materials, float side) {
    const float x = side * (options.roadWidth * 0.5f + 1.0f);
    platform::GameObject& lamp =
        Child(segment, "Street Lamp", layers::kRoadside, {x, 0.0f, options.segmentLength * 0.5f});
    platform::GameObject& pole = Child(lamp, "Lamp Pole", layers::kRoadside, {0.0f, 4.0f, 0.0f});
    AddRenderer(pole, {}, {0.2f, 8.0f, 0.2f}, materials.pole).lightmapIndex = 0;

    platform::GameObject& head = Child(lamp, "Lamp Head", layers::kRoadside, {-side * 1.5f, 8.0f, 0.0f});
    auto& light = head.AddComponent<platform::Light>();
    light.type = platform::LightType::Spot;
    light.SetColor(options.lampColor);
    light.SetIntensity(options.lampIntensity);
    light.range = 20.0f;
    light.spotAngle = 100.0f;
    head.AddComponent<game::TZ_LightBox>();
    platform::GameObject& box = Child(head, "Lamp Box", layers::kRoadside, {});
    AddRenderer(box, {}, {1.2f, 0.2f, 0.5f}, materials.lampBox);
}

// One segment from z 0 to segmentLength in its own space, its asphalt top at y 0.
platform::GameObject& BuildSegment(std::string name, const RaceRoadOptions& options,
                                   const SegmentMaterials& materials, float lampSide, float lightmapOffset) {
    platform::GameObject& segment = platform::GameObject::Create(std::move(name));
    // Both templates get the same start z; nothing here moves the second one behind the first,
    // since spacing the copies is the pool's work.
    segment.transform().SetPosition({0.0f, 0.0f, options.startZ});
    const float width = options.roadWidth;
    const float length = options.segmentLength;

    // Half a unit down with a height of 1 puts the top at y 0, and the z of half a length makes
    // the slab run from the segment's start to its end. The layer must stay the one in the pool's
    // mask, and different from the roadside parts, because the pool measures length from the
    // asphalt renderers.
    platform::GameObject& asphalt = Child(segment, "Asphalt", layers::kAsphalt, {0.0f, -0.5f, length * 0.5f});
    AddBox(asphalt, {width, 1.0f, length}).SetFriction(0.8f);
    auto& surface = AddRenderer(asphalt, {}, {width, 1.0f, length}, materials.asphalt);
    surface.lightmapIndex = 0;
    // Both segments use lightmap 0 at half scale. The offset is 0 for A and 0.5 for B, so each
    // reads its own half.
    surface.lightmapScaleOffset = {0.5f, 0.5f, lightmapOffset, 0.0f};

    constexpr float kGroundWidth = 10.0f;
    for (const float sign : {-1.0f, 1.0f}) {
        // Places the strip directly against the asphalt: with a width of 16, x is (16 + 10) / 2 =
        // 13 and the strip covers 8 to 18. Its top is at y -0.05, slightly below the road surface,
        // so the two are not level where they meet.
        const float x = sign * (width + kGroundWidth) * 0.5f;
        platform::GameObject& ground = Child(segment, sign < 0.0f ? "Roadside Left" : "Roadside Right",
                                             layers::kRoadside, {x, -0.55f, length * 0.5f});
        AddBox(ground, {kGroundWidth, 1.0f, length});
        AddRenderer(ground, {}, {kGroundWidth, 1.0f, length}, materials.ground);
    }

    BuildBarrier(segment, options, materials, game::TZ_BarrierCollisionProtector::CollisionSide::Left);
    BuildBarrier(segment, options, materials, game::TZ_BarrierCollisionProtector::CollisionSide::Right);
    BuildLamp(segment, options, materials, lampSide);
    return segment;
}

// Names the asset library does not know are skipped without an error. The list can come back
// shorter than the names given, or empty when nothing was registered.
std::vector<platform::Ref<platform::GameObject>> Templates(std::initializer_list<const char*> names) {
    std::vector<platform::Ref<platform::GameObject>> found;
    for (const char* name : names) {
        if (platform::GameObject* model = platform::Assets().LoadTemplate(name)) found.emplace_back(model);
    }
    return found;
}

// Scenery around z 0 beside the road: a street of buildings on the right, rows of tiles on the left,
// both turned so that their streets run along the road.
void BuildScenery(const RaceRoadOptions& options) {
    // A quarter turn about the vertical axis exchanges the generators' x and z directions.
    const platform::Quat alongRoad = platform::math::Euler(0.0f, -90.0f, 0.0f);
    // The 10 has to match kGroundWidth in BuildSegment, which is local there, so change both
    // together. With the default width the edge is 18, which puts the street generator at x 38 and
    // the tile generator at x -23.
    const float edge = options.roadWidth * 0.5f + 10.0f;  // past the roadside ground

    platform::GameObject& streets = platform::GameObject::Create("Street Generator");
    streets.transform().SetPositionAndRotation({edge + 20.0f, 0.0f, 0.0f}, alongRoad);
    auto& street = streets.AddComponent<game::StreetGenerator>();
    // Both rows receive the same one-entry list, here and in the two assignments below, so they
    // draw on identical models.
    street.RoadPrefabsRow1 = street.RoadPrefabsRow2 = Templates({road::kStreetRoad});
    street.BuildingPrefabsRow1 = street.BuildingPrefabsRow2 = Templates({road::kStreetBuilding});
    street.TerrainPrefabsRow1 = street.TerrainPrefabsRow2 = Templates({road::kStreetGround});

    platform::GameObject& tiles = platform::GameObject::Create("Double Tile Generator");
    tiles.transform().SetPositionAndRotation({-(edge + 5.0f), 0.0f, 0.0f}, alongRoad);
    auto& tile = tiles.AddComponent<game::DoubleTileGenerator>();
    tile.RoadPrefabs = Templates({road::kTileRoad});
    tile.BuildingPrefabs = Templates({road::kTileBuilding});
    tile.TerrainPrefabs = Templates({road::kTileGround});
    // Buildings narrower than two pitches less a ground tile leave the next cell its place.
    tile.BaseCellSizes = {8.0f, 8.5f, 9.5f};
}

}  // namespace

// The builders capture nothing, so they stay valid after this call returns. The names must be
// those that BuildScenery asks for, as an unknown one simply leaves its list empty.
void RegisterRoadTemplates(platform::Engine& engine) {
    auto& assets = engine.Assets();
    assets.RegisterTemplate(road::kCoin, BuildCoin);
    assets.RegisterTemplate(road::kStreetRoad, [](platform::GameObject& root) {
        BuildUnitBox(root, {9.0f, 0.2f, 9.0f}, {0.2f, 0.2f, 0.22f, 1.0f}, Rest::Flat);
    });
    assets.RegisterTemplate(road::kStreetBuilding, [](platform::GameObject& root) {
        BuildUnitBox(root, {8.0f, 18.0f, 8.0f}, {0.55f, 0.5f, 0.45f, 1.0f}, Rest::Standing);
    });
    assets.RegisterTemplate(road::kStreetGround, [](platform::GameObject& root) {
        BuildUnitBox(root, {9.0f, 0.2f, 9.0f}, {0.3f, 0.45f, 0.25f, 1.0f}, Rest::Flat);
    });
    // This set belongs to the double tile generator and has a footprint of 8 throughout, whereas
    // the street set combines tiles of 9 with buildings of 8.
    assets.RegisterTemplate(road::kTileRoad, [](platform::GameObject& root) {
        BuildUnitBox(root, {8.0f, 0.2f, 8.0f}, {0.2f, 0.2f, 0.22f, 1.0f}, Rest::Flat);
    });
    assets.RegisterTemplate(road::kTileBuilding, [](platform::GameObject& root) {
        BuildUnitBox(root, {8.0f, 8.0f, 8.0f}, {0.6f, 0.6f, 0.65f, 1.0f}, Rest::Standing);
    });
    assets.RegisterTemplate(road::kTileGround, [](platform::GameObject& root) {
        BuildUnitBox(root, {8.0f, 0.2f, 8.0f}, {0.3f, 0.45f, 0.25f, 1.0f}, Rest::Flat);
    });
}

RaceRoad BuildRaceRoad(const RaceRoadOptions& options) {
    const SegmentMaterials materials;
    // The two segments differ only in name, lamp side and lightmap offset. They must exist before
    // the pool, which takes references to them.
    platform::GameObject& first = BuildSegment("Road Segment A", options, materials, -1.0f, 0.0f);
    platform::GameObject& second = BuildSegment("Road Segment B", options, materials, 1.0f, 0.5f);

    // Woken only once its fields are set, also when built into an open scene.
    platform::GameObject& poolObject = platform::GameObject::Create("TZ_RoadPooling");
    poolObject.SetActive(false);
    auto& pool = poolObject.AddComponent<game::TZ_RoadPooling>();
    pool.roadAmountInPool = options.copiesPerTemplate;
    pool.manualRoadLength = options.segmentLength;
    // The pool expects a bit mask, not a layer number, hence the conversion.
    pool.asphaltLayer = platform::LayerTable::MaskOf(layers::kAsphalt);
    pool.roadObjects = {{first}, {second}};
    poolObject.SetActive(true);

    platform::GameObject& originObject = platform::GameObject::Create("TZ_FixFloatingOrigin");
    auto& floatingOrigin = originObject.AddComponent<game::TZ_FixFloatingOrigin>();
    floatingOrigin.zLimit = options.floatingOriginLimit;

    if (options.scenery) BuildScenery(options);
    // Both members are references to components that belong to their scene objects; the result
    // owns nothing and must not be used after those objects are gone.
    return {pool, floatingOrigin};
}

}  // namespace scenes
