/*
 * Turns a level into a value on the car's controller through the derived class's Read and Write.
 * Initialize loads the level and UpdateStats saves it. Both go through Apply, which interpolates
 * from the captured stock value, so repeated calls do not add up.
 */
#include "garage/PerformanceUpgrade.h"

#include "game/StoredValues.h"
#include "garage/CarParts.h"
#include "platform/engine/Math.h"
#include "platform/engine/World.h"
#include "platform/vehicle/CarController.h"

#include <algorithm>

namespace game {

void PerformanceUpgrade::Update() {
    const platform::CarController* car = CarParts::Controller(*this, _carController);
    if (car == nullptr) return;
    float& top = maximum();
    top = std::max(top, Read(*car));
}

void PerformanceUpgrade::Initialize() {
    platform::CarController* car = CarParts::Controller(*this, _carController);
    if (car == nullptr) return;
    // Must come before the first Apply: a reading taken after it would pass an upgraded value off
    // as stock.
    if (!stock_) stock_ = Read(*car);
    // A stored level outside 0 to 5 is not one of ours: the level stays.
    SetLevel(StoredValues::IntIn(CarParts::CarKey(*this, key_), 0, kMaxLevel, level_));
    Apply(*car);
}

void PerformanceUpgrade::UpdateStats() {
    platform::CarController* car = CarParts::Controller(*this, _carController);
    if (car == nullptr) return;
    Apply(*car);
    platform::Preferences().SetInt(CarParts::CarKey(*this, key_), level_);
}

void PerformanceUpgrade::SetLevel(int level) {
    if (level > kMaxLevel) return;
    level_ = std::max(level, 0);
}

float PerformanceUpgrade::AppliedValue(float stock) {
    const float t = std::clamp(static_cast<float>(level_) / static_cast<float>(kMaxLevel), 0.0f, 1.0f);
    // With stock 100 and maximum 200, level 2 gives t = 0.4 and the value 140.
    return platform::math::Lerp(stock, maximum(), t);
}

void PerformanceUpgrade::Apply(platform::CarController& car) {
    if (!stock_) stock_ = Read(car);
    Write(car, AppliedValue(*stock_));
}

}  // namespace game
