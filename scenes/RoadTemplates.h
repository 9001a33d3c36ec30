#pragma once

#include "platform/core/Color.h"

namespace platform {
class Engine;
}

namespace game {
class TZ_FixFloatingOrigin;
class TZ_RoadPooling;
}  // namespace game

namespace scenes {

// Names of the templates that RegisterRoadTemplates adds.
namespace road {
// A coin pickup (trigger, pays 30 coins to the car tagged "Player"); the traffic pool's booster.
inline constexpr const char* kCoin = "Coin";
// Unit-size scenery models for the street generators (scaled by their templates); the buildings are
// tagged "Building".
inline constexpr const char* kStreetRoad = "Street Road Tile";
inline constexpr const char* kStreetBuilding = "Street Building";
inline constexpr const char* kStreetGround = "Street Ground";
inline constexpr const char* kTileRoad = "Tile Road";
inline constexpr const char* kTileBuilding = "Tile Building";
inline constexpr const char* kTileGround = "Tile Ground";
}  // namespace road

// Registers the coin and the scenery models with the engine's asset library.
void RegisterRoadTemplates(platform::Engine& engine);

// The road part of a race scene.
struct RaceRoadOptions {
    // Length of a segment along z; the pool measures it from the asphalt renderers.
    float segmentLength = 60.0f;
    // Copies of each of the two segment templates. 2 x 12 x 60 = 1440 units of chain: a copy is
    // recycled two lengths behind the camera, which leaves more than 1200 units of road ahead, well
    // beyond the traffic's 300-unit re-spawn reach and endless at any frame rate at 300 km/h.
    int copiesPerTemplate = 12;
    // Asphalt width; the lanes lie within +-width/2 (the traffic's default lanes are at +-2.5, +-6).
    // The asphalt top is at y 0. Barriers stand just outside each edge, their push-back triggers
    // reach 1 unit onto the asphalt.
    float roadWidth = 16.0f;
    // z of the first segment's start; the road runs from here toward +z.
    float startZ = -120.0f;
    // Street lamps: one per segment, alternating sides, each lamp's head glowing in its light's colour.
    platform::Color lampColor{1.0f, 0.82f, 0.55f, 1.0f};
    float lampIntensity = 1.5f;
    // The player z that triggers the floating-origin shift, and the shift's length.
    float floatingOriginLimit = 1000.0f;
    // Street-generator scenery beside the road around z 0 (call RegisterRoadTemplates first).
    bool scenery = true;
};

struct RaceRoad {
    game::TZ_RoadPooling& pool;
    game::TZ_FixFloatingOrigin& floatingOrigin;
};

// Builds, in the open scene or the scene being built: two road-segment templates "Road Segment A"
// and "Road Segment B" (asphalt on the "Asphalt" layer with box colliders and renderers; roadside
// ground, barriers with BarrierCollisionDetector and push-back triggers with
// TZ_BarrierCollisionProtector Left and Right, and a street lamp, all on the "Roadside" layer), the
// road pool "TZ_RoadPooling" that copies them under "All Roads" when it wakes, the floating-origin
// object "TZ_FixFloatingOrigin", and with `scenery` a StreetGenerator and a DoubleTileGenerator
// beside the road. Layers come from scenes::ApplyProjectSettings.
RaceRoad BuildRaceRoad(const RaceRoadOptions& options = {});

}  // namespace scenes
