/*
 * Gives vehicle tests a running engine, a road on request and cars to put on it. The engine is a
 * member, so each test starts with a new one. A test builds the road if it needs ground, spawns
 * cars from one shared template, then advances the engine in steps of 0.02 s, 50 to the second.
 */
#pragma once

#include "platform/device/Input.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/CarModelBuilder.h"
#include "platform/vehicle/Vehicles.h"

#include <gtest/gtest.h>

namespace platform::testing {

// A fresh engine with a flat road of box tiles and a car model template; frames of one physics step.
class VehicleTest : public ::testing::Test {
  protected:
    static constexpr double kStep = 0.02;
    static constexpr int kStepsPerSecond = 50;

    // Members are constructed before this body runs, so engine_ already exists when the physics
    // world is asked for.
    VehicleTest() { Physics::World(); }

    void BuildRoad(int tiles = 20) {
        RoadSpec road;
        road.tileCount = tiles;
        CarModelBuilder::BuildRoad(road);
    }

    CarController& SpawnCar(SpawnOptions options = {.asPlayer = true,
                                                    .controllable = true,
                                                    .engineRunning = true},
                            Vec3 position = {0.0f, 0.7f, 0.0f}) {
        // spec_ is read on the first spawn only; a test that wants another car must change it
        // before that.
        if (model_ == nullptr) model_ = &CarModelBuilder::BuildTemplate(spec_);
        CarController* car = Vehicles::Spawn(*model_, position, math::Identity(), options);
        EXPECT_NE(car, nullptr);
        return *car;
    }

    void Steps(int count) {
        for (int step = 0; step < count; ++step) engine_.Step(kStep);
    }
    // Steps until the condition holds or `maxSteps` ran; returns the steps taken.
    template <typename Condition>
    int StepsUntil(Condition condition, int maxSteps) {
        // The condition is checked after a step, not before the first: one that holds from the
        // start still returns 1.
        for (int step = 1; step <= maxSteps; ++step) {
            engine_.Step(kStep);
            if (condition()) return step;
        }
        return -1;
    }

    Engine engine_{{}};
    CarModelSpec spec_;
    GameObject* model_ = nullptr;
};

}  // namespace platform::testing
