#pragma once

#include <string>
#include <vector>

namespace platform {
class Engine;
}

namespace game {
class TZ_TrafficPooling;
}  // namespace game

namespace scenes {

// Names of the traffic templates that RegisterTrafficTemplates adds.
namespace traffic {
inline constexpr const char* kSedan = "TrafficCar_Sedan";
inline constexpr const char* kHatchback = "TrafficCar_Hatchback";
inline constexpr const char* kVan = "TrafficCar_Van";
inline constexpr const char* kTruck = "TrafficCar_Truck";
// A plain trigger box that stands in for a pickup until the scene has real booster templates.
inline constexpr const char* kBooster = "Booster";
}  // namespace traffic

// Registers the four traffic cars and the booster stand-in with the engine's asset library. Every
// car has its origin on the road surface, a body box lifted 0.25 above it (the cars hold their
// height, so a box touching the road would count as a crash), a rigid body on the "TrafficCar"
// layer, a renderer with a base and a paint material that draws the body in its silhouette (sedan,
// hatchback, van, truck), its glass, lamps and wheels on children, and a palette of eight paint
// colours.
void RegisterTrafficTemplates(platform::Engine& engine);

// One template of the pool and its number of copies.
struct TrafficPoolEntry {
    std::string templateName;
    int count = 1;
};

// The traffic part of a race scene.
struct RaceTrafficOptions {
    // Lane centres across the road. The player starts at x 0 heading +z and the stuck rule puts the
    // car back at x 0, so no lane sits on x 0; in two-way traffic the lanes at x -2 or less carry
    // the oncoming cars. Taken in increasing order.
    std::vector<float> laneX{-6.0f, -2.5f, 2.5f, 6.0f};
    // Height of the road surface under the lanes.
    float laneY = 0.0f;
    // 40 cars by default.
    std::vector<TrafficPoolEntry> cars{
        {traffic::kSedan, 14}, {traffic::kHatchback, 12}, {traffic::kVan, 8}, {traffic::kTruck, 6}};
    // Booster templates by name; names without a registered template are left out, and when none
    // is registered the pool gets the "Booster" stand-in. "Coin" is the road's coin pickup.
    std::vector<std::string> boosterTemplates{"Coin"};
};

// Creates the lane anchors (children "Line 0".. of "Traffic Lines") and the pool object
// "TZ_TrafficPooling" with its car templates, lanes and boosters; the pool makes its cars and the
// "Traffic Container" when it starts. Call from a race scene's builder after
// RegisterTrafficTemplates (and the road's templates, for the coin). Car templates that are not
// registered are left out.
game::TZ_TrafficPooling& BuildRaceTraffic(const RaceTrafficOptions& options = {});

}  // namespace scenes
