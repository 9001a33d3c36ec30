#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

#include <string>
#include <vector>

namespace game {

// Scenery: two parallel rows of models along the generator's x axis, built when the scene starts.
// Every other cell is road; the cells between are, at random, a building plot or empty ground. A
// model whose place is taken by any collider is tried again one cell pitch higher, a few times.
//
// Places are in the generator's own frame (position and rotation): a generator at the origin with
// no rotation builds the street centred on x = 0 with row 2 at z = pitch.
class StreetGenerator : public platform::Behaviour {
  public:
    void Start() override;

    void GenerateParallelStreets();
    void ClearStreets();
    void PlaceObjectOnStreet(const std::vector<platform::Ref<platform::GameObject>>& prefabs, float xOffset,
                             int streetIndex);
    void PlaceBuildingsOnStreet(const std::vector<platform::Ref<platform::GameObject>>& buildingPrefabs,
                                float xOffset, int streetIndex, int count);

    std::vector<platform::Ref<platform::GameObject>> RoadPrefabsRow1;
    std::vector<platform::Ref<platform::GameObject>> RoadPrefabsRow2;
    std::vector<platform::Ref<platform::GameObject>> BuildingPrefabsRow1;
    std::vector<platform::Ref<platform::GameObject>> BuildingPrefabsRow2;
    std::vector<platform::Ref<platform::GameObject>> TerrainPrefabsRow1;
    std::vector<platform::Ref<platform::GameObject>> TerrainPrefabsRow2;
    float CellSize = 9.0f;
    int StreetSize = 10;
    int MaxPlacementAttempts = 10;
    float ObjectSpacing = 1.0f;
    float ObjectHeight = 0.0f;
    int BuildingsPerTile = 1;

  private:
    // "_" road, "a" building plot, " " empty ground.
    std::vector<std::string> GenerateData() const;
    float Pitch() const { return CellSize + ObjectSpacing; }
};

}  // namespace game
