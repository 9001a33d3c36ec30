#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

#include <string>
#include <vector>

namespace game {

// Scenery: three parallel rows of models along the generator's x axis from a fixed pattern, built
// when the scene starts; the buildings of each row are widened to the row's own width. A model whose
// place is taken by a collider tagged "Building" is tried again one cell pitch higher, a few times.
//
// Places are in the generator's own frame (position and rotation), as for StreetGenerator.
class DoubleTileGenerator : public platform::Behaviour {
  public:
    void Start() override;

    void GenerateStreet();
    void ClearStreet();
    void PlaceObjectOnStreet(const platform::Ref<platform::GameObject>& prefab, float xOffset,
                             int streetIndex, float cellSize);
    void PlaceBuildingsOnStreet(const std::vector<platform::Ref<platform::GameObject>>& buildingPrefabs,
                                float xOffset, int streetIndex, int count, float cellSize);

    std::vector<platform::Ref<platform::GameObject>> RoadPrefabs;
    std::vector<platform::Ref<platform::GameObject>> BuildingPrefabs;
    std::vector<platform::Ref<platform::GameObject>> TerrainPrefabs;
    int StreetSize = 10;
    int MaxPlacementAttempts = 10;
    float ObjectSpacing = 1.0f;
    float ObjectHeight = 0.0f;
    int BuildingsPerTile = 1;
    // Base cell size (pitch of cells and rows, size of roads and ground), building width in rows 0
    // and 1, building width in row 2. Missing entries count as these defaults.
    std::vector<float> BaseCellSizes{1.5f, 3.0f, 4.5f};

  private:
    // "_" road, "a" building plot, " " empty ground.
    std::vector<std::string> GenerateData() const;
    float CalculateTotalWidth(const std::vector<std::string>& streetData) const;
    float CalculateXOffset(int index, float totalWidth) const;
    float BaseCellSize(std::size_t element) const;
    float Pitch() const { return BaseCellSize(0) + ObjectSpacing; }
    const platform::Ref<platform::GameObject>* Draw(
        const std::vector<platform::Ref<platform::GameObject>>& prefabs) const;
};

}  // namespace game
