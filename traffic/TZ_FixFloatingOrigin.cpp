#include "traffic/TZ_FixFloatingOrigin.h"

#include "game/IWorldShiftListener.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/Vehicles.h"
#include "traffic/TZ_RoadPooling.h"
#include "traffic/TZ_TrafficPooling.h"

#include <algorithm>

namespace game {

namespace {

// An object below another target moves with that one and must not move twice.
bool MovesWithAnotherTarget(const platform::GameObject& object,
                            const std::vector<platform::Ref<platform::GameObject>>& targets) {
    // Starts at the parent, so an object does not count as its own ancestor, and climbs to the
    // root to find targets several levels up.
    for (const platform::Transform* node = object.transform().parent(); node != nullptr;
         node = node->parent()) {
        const platform::GameObject* ancestor = &node->gameObject();
        if (std::any_of(targets.begin(), targets.end(),
                        [&](const auto& target) { return target == ancestor; })) {
            return true;
        }
    }
    return false;
}

}  // namespace

void TZ_FixFloatingOrigin::Start() {
    // The first shift comes a zLimit into the race: its lists and the road pool's look-up slot are
    // made now, with room for what a race moves (the lists grow only past that).
    constexpr std::size_t kTargets = 16;
    targets.reserve(kTargets);
    listeners_.reserve(kTargets);
    TZ_RoadPooling::Instance();
}

void TZ_FixFloatingOrigin::Update() {
    const platform::CarController* vehicle = platform::Vehicles::ActivePlayerVehicle();
    // A vehicle at 1003 lands at 3 with the default limit, so the next frame does not shift again.
    if (vehicle != nullptr && vehicle->transform().position().z >= zLimit) ResetBack();
}

void TZ_FixFloatingOrigin::ResetBack() {
    TZ_TrafficPooling* traffic = TZ_TrafficPooling::Instance();
    const TZ_RoadPooling* road = TZ_RoadPooling::Instance();
    platform::CarController* vehicle = platform::Vehicles::ActivePlayerVehicle();
    platform::FindObjectsOfType(listeners_);

    targets.clear();
    const auto add = [this](platform::GameObject* object) {
        if (object == nullptr) return;
        if (std::none_of(targets.begin(), targets.end(),
                         [&](const auto& known) { return known == object; })) {
            targets.emplace_back(object);
        }
    };
    if (traffic != nullptr) add(traffic->container.Get());
    if (road != nullptr) add(road->allRoads.Get());
    if (vehicle != nullptr) add(&vehicle->gameObject());
    for (IWorldShiftListener* listener : listeners_) {
        if (auto* component = dynamic_cast<platform::Component*>(listener)) add(&component->gameObject());
    }
    if (traffic != nullptr) {
        for (const auto& booster : traffic->_activeBoosters) add(booster.Get());
    }

    // Each target moves in place, so parents stay as they were and rigid bodies keep their velocities.
    const platform::Vec3 offset{0.0f, 0.0f, -zLimit};
    for (const auto& target : targets) {
        if (MovesWithAnotherTarget(*target, targets)) continue;
        platform::Transform& moved = target->transform();
        moved.SetPosition(moved.position() + offset);
    }
    for (IWorldShiftListener* listener : listeners_) listener->OnWorldShifted(offset);
    if (traffic != nullptr) traffic->lastBoosterSpawnZ -= zLimit;
}

}  // namespace game
