#include "platform/engine/Engine.h"
#include "platform/engine/World.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "traffic/TZ_LightBox.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace game {

namespace {

using platform::Color;

class TZ_LightBoxTest : public ::testing::Test {
  protected:
    // A lamp head with its light and, on a child, the box that glows; the box shares its material.
    TZ_LightBox& Lamp(bool withLight, bool withBox) {
        platform::GameObject& head = platform::GameObject::Create("Lamp Head");
        // Kept inactive while it is put together, so that the lamp component wakes with the light
        // and the box already there to be found.
        head.SetActive(false);
        if (withLight) light = head.AddComponent<platform::Light>();
        if (withBox) {
            platform::GameObject& box = platform::GameObject::Create("Lamp Box");
            box.transform().SetParent(&head.transform(), false);
            renderer = box.AddComponent<platform::MeshRenderer>();
            renderer->SetSharedMaterial(shared);
        }
        auto& lamp = head.AddComponent<TZ_LightBox>();
        head.SetActive(true);
        return lamp;
    }

    platform::Engine engine{{}};
    std::shared_ptr<platform::Material> shared = std::make_shared<platform::Material>("Lamp", "Lit");
    platform::Ref<platform::Light> light;
    platform::Ref<platform::MeshRenderer> renderer;
};

TEST_F(TZ_LightBoxTest, TheBoxGlowsInTheLightsColourTimesItsIntensityAndFollowsItInTheSameFrame) {
    TZ_LightBox& lamp = Lamp(true, true);
    EXPECT_EQ(lamp.light(), light);
    EXPECT_EQ(lamp.box(), renderer);
    struct Case {
        Color color;
        float intensity;
        Color expected;
    };
    const Case cases[] = {
        {{1.0f, 0.5f, 0.0f, 1.0f}, 2.0f, {2.0f, 1.0f, 0.0f, 2.0f}},
        {{0.2f, 0.4f, 0.8f, 0.5f}, 0.5f, {0.1f, 0.2f, 0.4f, 0.25f}},
        {{1.0f, 1.0f, 1.0f, 1.0f}, 0.0f, {0.0f, 0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        light->SetColor(c.color);
        light->SetIntensity(c.intensity);
        engine.Step(1.0 / 60.0);
        for (const char* property : {"_BaseColor", "_EmissionColor"}) {
            EXPECT_EQ(renderer->material()->GetColor(property), c.expected) << property;
        }
        // A frame with nothing to follow, which the lamp sleeps through: the next case's change wakes it.
        engine.Step(1.0 / 60.0);
    }
    EXPECT_EQ(shared->GetColor("_BaseColor"), Color::White()) << "the shared material stays as it was";
}

// The glow is written when it changes, and also when the box's colours were written by another or the
// box took another material: the box always shows the light's glow after the lamp's frame.
TEST_F(TZ_LightBoxTest, TheGlowIsWrittenAgainOverAnotherWriterAndOntoANewMaterial) {
    Lamp(true, true);
    light->SetColor({1.0f, 0.5f, 0.0f, 1.0f});
    light->SetIntensity(2.0f);
    const Color glow{2.0f, 1.0f, 0.0f, 2.0f};
    engine.Step(1.0 / 60.0);
    const std::uint64_t writes = renderer->material()->colorWrites();
    engine.Step(1.0 / 60.0);
    EXPECT_EQ(renderer->material()->colorWrites(), writes) << "an unchanged glow is not written again";

    struct Case {
        const char* what;
        std::function<void()> act;
        bool freshInstance = false;  // the box makes an instance of its own to glow on
    };
    const std::vector<Case> cases = {
        {"another writer", [&] { renderer->material()->SetColor("_EmissionColor", Color::Black()); }},
        {"another writer, same colour as before it",
         [&] {
             renderer->material()->SetColor("_BaseColor", Color::White());
             renderer->material()->SetColor("_BaseColor", glow);
             renderer->material()->SetColor("_EmissionColor", Color::White());
         }},
        {"a new material",
         [&] { renderer->SetMaterial(std::make_shared<platform::Material>("Other", "Lit")); }},
        // The renderer let its instance go and was given it back as a shared one: the box glows on
        // a fresh instance of its own, the one it would have been handed.
        {"its instance back as a shared one",
         [&] {
             const auto own = renderer->material();
             renderer->SetSharedMaterial(shared);
             renderer->SetSharedMaterial(own);
         },
         true},
    };
    for (const Case& c : cases) {
        c.act();
        const auto shown = renderer->sharedMaterial();
        engine.Step(1.0 / 60.0);
        EXPECT_NE(renderer->OwnMaterial(), nullptr) << c.what << ": the box glows on its own instance";
        for (const char* property : {"_BaseColor", "_EmissionColor"})
            EXPECT_EQ(renderer->material()->GetColor(property), glow) << c.what << ", " << property;
        EXPECT_EQ(renderer->sharedMaterial() != shown, c.freshInstance) << c.what;
    }
}

TEST_F(TZ_LightBoxTest, WithoutALightOrABoxNothingHappens) {
    // Each half is tested alone, first a box without a light, then a light without a box.
    Lamp(false, true);
    engine.Step(1.0 / 60.0);
    EXPECT_EQ(renderer->sharedMaterial(), shared) << "no instance was made";
    Lamp(true, false);
    engine.Step(1.0 / 60.0);
    EXPECT_EQ(shared->GetColor("_EmissionColor"), Color::Black());
}

}  // namespace

}  // namespace game
