#pragma once

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"

#include <gtest/gtest.h>

#include <string>

namespace platform::testing {

// A fresh engine with its physics world; frames of exactly one physics step.
class PhysicsTest : public ::testing::Test {
  protected:
    static constexpr double kStep = 0.02;

    // A box collider object; with a mass above zero it also gets a dynamic body.
    GameObject& Box(const std::string& name, Vec3 position, Vec3 size, float mass = 0.0f, int layer = 0) {
        GameObject& object = GameObject::Create(name);
        object.SetLayer(layer);
        object.transform().SetPosition(position);
        object.AddComponent<BoxCollider>().SetSize(size);
        if (mass > 0.0f) object.AddComponent<RigidBody>().SetMass(mass);
        return object;
    }
    GameObject& Trigger(const std::string& name, Vec3 position, Vec3 size, int layer = 0) {
        GameObject& object = Box(name, position, size, 0.0f, layer);
        object.GetComponent<BoxCollider>()->SetTrigger(true);
        return object;
    }
    static RigidBody& Body(GameObject& object) { return *object.GetComponent<RigidBody>(); }
    void Steps(int count) {
        for (int step = 0; step < count; ++step) engine_.Step(kStep);
    }

    Engine engine_{{}};
    PhysicsWorld& world_ = Physics::World();
};

}  // namespace platform::testing
