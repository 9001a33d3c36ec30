#pragma once

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/CarModelBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace game {
namespace garage_testing {

inline constexpr double kFrame = 1.0 / 64.0;

// A fresh engine with in-memory preferences and a catalogue of two test wheels; cars are built as
// templates and copied into the scene, as the showroom and the race do.
class GarageTest : public ::testing::Test {
  protected:
    static constexpr float kSmallWheelRadius = 0.30f;
    static constexpr float kLargeWheelRadius = 0.42f;

    explicit GarageTest(bool withWheelCatalogue = true) : engine({nullptr, {}}) {
        if (withWheelCatalogue) {
            engine.Assets().RegisterData("TZ_Wheels", R"({"wheels": [
                {"wheel": "TestWheelSmall", "unlocked": true, "price": 0},
                {"wheel": "TestWheelLarge", "unlocked": false, "price": 500}]})");
        }
        platform::Physics::World();
        RegisterWheel("TestWheelSmall", kSmallWheelRadius);
        RegisterWheel("TestWheelLarge", kLargeWheelRadius);
    }

    // A car model named `name`: the vehicle platform's car, then whatever `fill` adds.
    platform::GameObject& CarModel(const std::string& name,
                                   const std::function<void(platform::GameObject& root)>& fill,
                                   const std::function<void(platform::CarModelSpec&)>& tune = {}) {
        platform::CarModelSpec spec;
        spec.name = name;
        spec.withPlayerInput = false;
        spec.maxEngineTorque = 300.0f;
        spec.brakeTorque = 2000.0f;
        spec.maxSpeed = 220.0f;
        if (tune) tune(spec);
        return engine.BuildTemplate(name, [&](platform::GameObject& root) {
            platform::CarModelBuilder::Build(root, spec);
            root.GetComponent<platform::CarController>()->steerHelperAngularStrength = 0.1f;
            root.GetComponent<platform::CarController>()->steerHelperLinearStrength = 0.1f;
            if (fill) fill(root);
        });
    }

    // A copy of the model, named "<model>(Clone)": its key prefix.
    platform::GameObject& Place(const platform::GameObject& model) {
        return platform::Instantiate(model, {0.0f, 0.7f, 0.0f}, platform::math::Identity());
    }

    void Step(int frames = 1) {
        for (int frame = 0; frame < frames; ++frame) engine.Step(kFrame);
    }

    // Hides and shows the object again, as the showroom does between displays.
    void Redisplay(platform::GameObject& car) {
        car.SetActive(false);
        car.SetActive(true);
    }

    static platform::GameObject& Child(platform::GameObject& parent, std::string name) {
        platform::GameObject& child = platform::GameObject::Create(std::move(name));
        child.transform().SetParent(&parent.transform(), false);
        return child;
    }

    // The first component of type T on a descendant named `name` (inactive ones included).
    template <typename T>
    static T& On(const platform::GameObject& root, std::string_view name) {
        for (T* found : root.GetComponentsInChildren<T>(true)) {
            if (found->gameObject().name() == name) return *found;
        }
        throw std::runtime_error("no such part: " + std::string(name));
    }

    platform::PreferenceStore& store() { return engine.Preferences(); }

    platform::LogCapture log;
    platform::Engine engine;

  private:
    void RegisterWheel(std::string name, float radius) {
        engine.Assets().RegisterTemplate(std::move(name), [radius](platform::GameObject& root) {
            root.AddComponent<platform::MeshRenderer>().SetLocalBounds(
                platform::Bounds({}, {0.25f, radius * 2.0f, radius * 2.0f}));
        });
    }
};

}  // namespace garage_testing
}  // namespace game
