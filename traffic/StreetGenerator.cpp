/*
 * Builds a two-row street: the old one is cleared, one pattern of cells is drawn, and each row is
 * filled from it with its own prefab lists. Models of all three kinds go through
 * PlaceObjectOnStreet, which tests a spot and climbs until it is free. Since that test sees the
 * models placed before, the order of the loops affects where later ones land.
 */
#include "traffic/StreetGenerator.h"

#include "platform/engine/Random.h"
#include "platform/engine/World.h"
#include "platform/physics/Physics.h"

namespace game {

void StreetGenerator::Start() {
    GenerateParallelStreets();
}

void StreetGenerator::GenerateParallelStreets() {
    ClearStreets();
    const std::vector<std::string> pattern = GenerateData();
    const float pitch = Pitch();
    const float count = static_cast<float>(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // Centres the cells on x = 0: 10 cells at a pitch of 10 run from -45 to 45.
        const float xOffset = pitch * static_cast<float>(i) - pitch * (count - 1.0f) * 0.5f;
        // Both rows read the same pattern[i], so road lies beside road and plot beside plot.
        for (int row = 0; row < 2; ++row) {
            const auto& roads = row == 0 ? RoadPrefabsRow1 : RoadPrefabsRow2;
            const auto& buildings = row == 0 ? BuildingPrefabsRow1 : BuildingPrefabsRow2;
            const auto& terrain = row == 0 ? TerrainPrefabsRow1 : TerrainPrefabsRow2;
            if (pattern[i] == "_") {
                PlaceObjectOnStreet(roads, xOffset, row);
            } else if (pattern[i] == "a") {
                PlaceBuildingsOnStreet(buildings, xOffset, row, BuildingsPerTile);
            } else {
                PlaceObjectOnStreet(terrain, xOffset, row);
            }
        }
    }
}

void StreetGenerator::ClearStreets() {
    platform::ClearChildren(transform());
}

std::vector<std::string> StreetGenerator::GenerateData() const {
    std::vector<std::string> pattern;
    for (int i = 0; i < StreetSize; ++i) {
        if (i % 2 == 0) {
            pattern.emplace_back("_");
        } else {
            pattern.emplace_back(platform::Random::Range(0, 2) == 0 ? "a" : " ");
        }
    }
    return pattern;
}

void StreetGenerator::PlaceObjectOnStreet(const std::vector<platform::Ref<platform::GameObject>>& prefabs,
                                          float xOffset, int streetIndex) {
    if (MaxPlacementAttempts <= 0 || prefabs.empty()) return;
    const float pitch = Pitch();
    const platform::Transform& frame = transform();
    platform::Vec3 local{xOffset, ObjectHeight, pitch * static_cast<float>(streetIndex)};
    for (int attempt = 0; attempt < MaxPlacementAttempts; ++attempt) {
        // Drawn anew on each attempt, so a retry may bring another model. An empty entry uses up
        // an attempt and still raises the height.
        const auto& prefab =
            prefabs[static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(prefabs.size())))];
        if (prefab) {
            const platform::Vec3 position = frame.position() + frame.rotation() * local;
            // Physics must know the models placed just before, or the box test would miss them.
            platform::Physics::SyncTransforms();
            // The box is sized by the prefab's local scale, halved because the test takes half
            // extents.
            if (!platform::Physics::CheckBox(position, prefab->transform().localScale() * 0.5f,
                                             frame.rotation())) {
                platform::GameObject& copy = platform::Instantiate(*prefab, position, frame.rotation());
                copy.transform().SetParent(&transform(), true);
                return;
            }
        }
        // With the defaults the attempts test heights 0, 10, up to 90; after that nothing is
        // placed.
        local.y += pitch;
    }
}

void StreetGenerator::PlaceBuildingsOnStreet(
    const std::vector<platform::Ref<platform::GameObject>>& buildingPrefabs, float xOffset, int streetIndex,
    int count) {
    const float pitch = Pitch();
    for (int i = 0; i < count; ++i) {
        // Spreads the buildings evenly about xOffset: three at a pitch of 10 stand at -10, 0 and
        // +10 from it.
        const float side = static_cast<float>(count - 1) * 0.5f;
        PlaceObjectOnStreet(buildingPrefabs, xOffset - pitch * side + pitch * static_cast<float>(i),
                            streetIndex);
    }
}

}  // namespace game
