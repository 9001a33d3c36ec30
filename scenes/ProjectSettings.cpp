/*
 * Fills the given engine's layer table, pairing each layer constant with its name, so that numbers
 * and names are matched in one place.
 */
#include "scenes/ProjectSettings.h"

#include "platform/engine/Engine.h"

namespace scenes {

void ApplyProjectSettings(platform::Engine& engine) {
    platform::LayerTable& table = engine.Layers();
    table.Define(layers::kPlayerCar, "VKX");
    table.Define(layers::kTrailer, "VKX_Trailer");
    table.Define(layers::kTrafficCar, "TrafficCar");
    table.Define(layers::kAsphalt, "Asphalt");
    table.Define(layers::kRoadside, "Roadside");
}

}  // namespace scenes
