#pragma once

namespace platform {
class Engine;
}

namespace scenes {

// The project's layers, as every scene and template uses them.
namespace layers {
inline constexpr int kPlayerCar = 8;    // "VKX": the vehicle platform's cars
inline constexpr int kTrailer = 9;      // "VKX_Trailer"
inline constexpr int kTrafficCar = 10;  // "TrafficCar"
inline constexpr int kAsphalt = 11;     // "Asphalt": road surfaces
inline constexpr int kRoadside = 12;    // "Roadside": barriers, lamps and scenery
}  // namespace layers

// Names the layers of the project; run once on every new engine, before any scene loads.
void ApplyProjectSettings(platform::Engine& engine);

}  // namespace scenes
