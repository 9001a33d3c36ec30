/*
 * Fills a strip three rows deep with roads, buildings and ground, all made children of this
 * object. Generating clears the old children, derives a repeating column pattern from the street
 * size, then centres the columns on the local x axis. Each cell draws a random prefab, and
 * placement moves it upwards while a building is in the way.
 */
#include "traffic/DoubleTileGenerator.h"

#include "platform/engine/Random.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

#include <array>

namespace game {

namespace {
constexpr std::array<float, 3> kDefaultCellSizes{1.5f, 3.0f, 4.5f};
}

void DoubleTileGenerator::Start() {
    GenerateStreet();
}

void DoubleTileGenerator::GenerateStreet() {
    ClearStreet();
    const std::vector<std::string> pattern = GenerateData();
    const float totalWidth = CalculateTotalWidth(pattern);
    struct Row {
        int streetIndex;
        std::size_t buildingWidthElement;
    };
    // The first two rows take building width element 1 and the third takes element 2, so the
    // defaults give widths 3, 3 and 4.5.
    constexpr std::array<Row, 3> rows{{{0, 1}, {1, 1}, {2, 2}}};
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const float xOffset = CalculateXOffset(static_cast<int>(i), totalWidth);
        for (const Row& row : rows) {
            if (pattern[i] == "_") {
                if (const auto* road = Draw(RoadPrefabs))
                    PlaceObjectOnStreet(*road, xOffset, row.streetIndex, BaseCellSize(0));
            } else if (pattern[i] == "a") {
                PlaceBuildingsOnStreet(BuildingPrefabs, xOffset, row.streetIndex, BuildingsPerTile,
                                       BaseCellSize(row.buildingWidthElement));
            } else if (const auto* ground = Draw(TerrainPrefabs)) {
                PlaceObjectOnStreet(*ground, xOffset, row.streetIndex, BaseCellSize(0));
            }
        }
    }
}

void DoubleTileGenerator::ClearStreet() {
    platform::ClearChildren(transform());
}

std::vector<std::string> DoubleTileGenerator::GenerateData() const {
    std::vector<std::string> pattern;
    for (int i = 0; i < StreetSize; ++i) {
        // Repeats every five columns: road, ground, ground, buildings, ground. Ten columns thus
        // have roads at 0 and 5 and buildings at 3 and 8.
        pattern.emplace_back(i % 5 == 0 ? "_" : i % 5 == 3 ? "a" : " ");
    }
    return pattern;
}

float DoubleTileGenerator::CalculateTotalWidth(const std::vector<std::string>& streetData) const {
    // Measures between the centres of the outer columns, hence one pitch fewer than columns. Five
    // columns at pitch 10 give 40, with offsets from -20 to 20.
    return Pitch() * (static_cast<float>(streetData.size()) - 1.0f);
}

float DoubleTileGenerator::CalculateXOffset(int index, float totalWidth) const {
    return -totalWidth * 0.5f + Pitch() * static_cast<float>(index);
}

float DoubleTileGenerator::BaseCellSize(std::size_t element) const {
    // A short configured list falls back to the default for each absent element; an element above
    // 2 that is absent from both throws.
    return element < BaseCellSizes.size() ? BaseCellSizes[element] : kDefaultCellSizes.at(element);
}

const platform::Ref<platform::GameObject>* DoubleTileGenerator::Draw(
    const std::vector<platform::Ref<platform::GameObject>>& prefabs) const {
    // Callers take null as "place nothing". Otherwise the pointer refers into the list and holds
    // only while the list is unchanged.
    if (prefabs.empty()) return nullptr;
    return &prefabs[static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(prefabs.size())))];
}

void DoubleTileGenerator::PlaceObjectOnStreet(const platform::Ref<platform::GameObject>& prefab,
                                              float xOffset, int streetIndex, float cellSize) {
    if (MaxPlacementAttempts <= 0 || !prefab) return;
    const platform::GameObject& model = *prefab;
    const float pitch = Pitch();
    const platform::Transform& frame = transform();
    platform::Vec3 local{xOffset, ObjectHeight, pitch * static_cast<float>(streetIndex)};
    for (int attempt = 0; attempt < MaxPlacementAttempts; ++attempt) {
        const platform::Vec3 position = frame.position() + frame.rotation() * local;
        // Copies made earlier in the same pass must be known to physics before the query, or they
        // could be missed and overlapped.
        platform::Physics::SyncTransforms();
        bool blocked = false;
        for (const platform::Collider* collider : platform::Physics::OverlapBox(
                 position, model.transform().localScale() * 0.5f, frame.rotation())) {
            const platform::GameObject& other = collider->gameObject();
            if (other.CompareTag("Building") && &other != &model) blocked = true;
        }
        if (!blocked) {
            platform::GameObject& copy = platform::Instantiate(model, position, frame.rotation());
            copy.transform().SetParent(&transform(), true);
            const float base = BaseCellSize(0);
            // Replaces the prefab's scale only for widths other than element 0, so roads and
            // ground keep their own.
            if (base != cellSize) copy.transform().SetLocalScale({cellSize, base, base});
            return;
        }
        // Raises the next try by one pitch. When all attempts are blocked, the loop ends and
        // nothing is placed.
        local.y += pitch;
    }
}

void DoubleTileGenerator::PlaceBuildingsOnStreet(
    const std::vector<platform::Ref<platform::GameObject>>& buildingPrefabs, float xOffset, int streetIndex,
    int count, float cellSize) {
    const float step = ObjectSpacing + cellSize;
    for (int i = 0; i < count; ++i) {
        const auto* building = Draw(buildingPrefabs);
        if (building == nullptr) return;
        // Centres the group on the column: three buildings with step 4 stand at -4, 0 and 4 from
        // xOffset, and a single one stands on it.
        const float x = xOffset - step * static_cast<float>(count - 1) * 0.5f + step * static_cast<float>(i);
        PlaceObjectOnStreet(*building, x, streetIndex, cellSize);
    }
}

}  // namespace game
