#include "traffic/TZ_RoadPooling.h"

#include "platform/core/Log.h"
#include "platform/engine/World.h"
#include "platform/render/Bounds.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "traffic/TZ_SetLightmapsManually.h"

#include <optional>

namespace game {

void TZ_RoadPooling::Awake() {
    // A missing template would break the rule that copy j is a copy of template j mod n.
    std::erase_if(roadObjects, [](const RoadObjects& entry) {
        if (entry.roadObject) return false;
        platform::Log::Warning("TZ_RoadPooling: a road template is missing; it is left out of the pool");
        return true;
    });
    roadLength.assign(roadObjects.size(), manualRoadLength);
    for (std::size_t i = 0; i < roadObjects.size(); ++i) {
        if (!automaticRoadLength) continue;
        const float measured = GetRoadLength(*roadObjects[i].roadObject);
        // A segment without length would never be passed and never recycled.
        if (measured > 0.0f) {
            roadLength[i] = measured;
        } else {
            platform::Log::Warning("TZ_RoadPooling: road template '{}' has no measurable length; using {}",
                                   roadObjects[i].roadObject->name(), manualRoadLength);
        }
    }
    CreateRoads();
}

void TZ_RoadPooling::Update() {
    AnimateRoads();
}

float TZ_RoadPooling::GetRoadLength(const platform::GameObject& road) const {
    // Measured as if a copy stood at the origin with no rotation: the root keeps only its own scale.
    const platform::Transform& root = road.transform();
    const platform::Mat4 atOrigin = glm::scale(platform::Mat4(1.0f), root.localScale());
    const platform::Mat4 toOrigin = atOrigin * glm::inverse(root.localToWorldMatrix());
    const auto boundsAtOrigin = [&](const platform::MeshRenderer& renderer) {
        return renderer.localBounds().Transformed(toOrigin * renderer.transform().localToWorldMatrix());
    };

    const auto renderers = TZ_SetLightmapsManually::ActiveRenderers(road);
    if (renderers.empty()) return 0.0f;
    platform::Bounds box = boundsAtOrigin(*renderers.front());
    for (const platform::MeshRenderer* renderer : renderers) {
        if (&renderer->gameObject() == &road) continue;
        // Exactly this one layer: a mask of several layers matches no renderer.
        if (asphaltLayer == platform::LayerTable::MaskOf(renderer->gameObject().layer())) {
            box.Encapsulate(boundsAtOrigin(*renderer));
        }
    }
    return box.size().z;
}

float TZ_RoadPooling::ChainLength() const {
    return chainLength_;
}

void TZ_RoadPooling::CreateRoads() {
    allRoads = platform::GameObject::Create("All Roads");
    for (int pass = 0; pass < roadAmountInPool; ++pass) {
        for (const RoadObjects& entry : roadObjects) {
            const platform::GameObject& source = *entry.roadObject;
            platform::GameObject& copy =
                platform::Instantiate(source, source.transform().position(), source.transform().rotation());
            copy.SetStatic(false);
            roads.emplace_back(copy);
            TZ_SetLightmapsManually::AlignLightmaps(source, copy);
            copy.transform().SetParent(&allRoads->transform(), true);
        }
    }

    index = 0;
    chainLength_ = 0.0f;
    std::optional<platform::Vec3> previousEnd;
    for (const auto& road : roads) {
        platform::Transform& placed = road->transform();
        if (previousEnd) placed.SetPosition({0.0f, placed.position().y, previousEnd->z});
        const float length = roadLength[static_cast<std::size_t>(index)];
        previousEnd = placed.position() + platform::Vec3{0.0f, 0.0f, length};
        chainLength_ += length;
        AdvanceIndex();
    }

    // Live scene templates stay hidden from now on; inert templates are never seen anyway, and
    // deactivating one would make every later copy of it inactive.
    for (const RoadObjects& entry : roadObjects) {
        if (!entry.roadObject->isTemplate() && entry.roadObject->activeSelf())
            entry.roadObject->SetActive(false);
    }
    index = 0;
}

void TZ_RoadPooling::AnimateRoads() {
    const platform::Camera* camera = mainCamera_.Get([] { return platform::Camera::Main(); });
    if (camera == nullptr || roadObjects.empty()) return;
    const float cameraZ = camera->transform().position().z;
    for (const auto& road : roads) {
        const float length = roadLength.at(static_cast<std::size_t>(index));
        AdvanceIndex();
        if (!road) continue;
        platform::Transform& placed = road->transform();
        const platform::Vec3 position = placed.position();
        // The far end of the chain: every copy's length ahead, which is right for any mix of lengths.
        if (cameraZ > position.z + 2.0f * length)
            placed.SetPosition({0.0f, position.y, position.z + chainLength_});
    }
}

void TZ_RoadPooling::AdvanceIndex() {
    ++index;
    if (index >= static_cast<int>(roadObjects.size())) index = 0;
}

}  // namespace game
