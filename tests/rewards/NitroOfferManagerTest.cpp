/*
 * Drives the nitro offer through its public calls, with a stub car as the source of ICarNitro, and
 * checks which of two objects, the popup or the mode menu, is left active. The fixture links both
 * objects to the offer; the tests then vary the car or take the links away, call TryShowNitroOffer
 * and afterwards CloseOffer. One engine and its scene last for a whole test, so a car made in one
 * round is destroyed before the next round makes its own.
 */
#include "game/ICarNitro.h"
#include "platform/core/Log.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "rewards/NitroOfferManager.h"

#include <gtest/gtest.h>

#include <optional>

namespace game {
namespace {

// The car's nitro as the garage offers it.
class CarNitroStub : public platform::Behaviour, public ICarNitro {
  public:
    bool NitroMissing() override { return missing; }
    void UpgradeNitro() override { missing = false; }
    bool missing = true;
};

class NitroOfferManagerTest : public ::testing::Test {
  protected:
    // Members are built in declaration order, so the engine exists before the three objects and
    // this body can use them all.
    NitroOfferManagerTest() {
        offer.nitroOfferPopup = popup;
        offer.modSelectionMenu = modes;
        popup.SetActive(false);
    }

    platform::LogCapture log;
    platform::Engine engine{platform::Engine::Options{}};
    platform::GameObject& popup = platform::GameObject::Create("NitroOfferPopup");
    platform::GameObject& modes = platform::GameObject::Create("Mod Selection");
    NitroOfferManager& offer = platform::GameObject::Create("NitroOffer").AddComponent<NitroOfferManager>();
};

TEST_F(NitroOfferManagerTest, TheOfferStandsInForTheModesOnlyWhileTheCarLacksNitro) {
    struct Case {
        const char* car;
        std::optional<bool> nitroMissing;  // none: no car in the scene
        bool offered;
    };
    for (const Case& test : {Case{"no car", std::nullopt, false}, Case{"nitro owned", false, false},
                             Case{"no nitro yet", true, true}}) {
        SCOPED_TRACE(test.car);
        platform::GameObject& car = platform::GameObject::Create("Car");
        // An inactive car stands for no car at all: the component exists, but the offer is
        // expected to pass it over and leave modApplier empty.
        car.SetActive(test.nitroMissing.has_value());
        // In the no-car case the stub still lacks nitro, so an offer that wrongly picked up the
        // inactive car would show the popup and fail the case.
        car.AddComponent<CarNitroStub>().missing = test.nitroMissing.value_or(true);
        popup.SetActive(true);  // shown before: the detection hides it first
        modes.SetActive(true);

        offer.TryShowNitroOffer();
        EXPECT_EQ(popup.activeSelf(), test.offered);
        EXPECT_EQ(modes.activeSelf(), !test.offered);
        // Finding a car is separate from offering something: with nitro owned, modApplier is set
        // while the popup stays hidden.
        EXPECT_EQ(static_cast<bool>(offer.modApplier), test.nitroMissing.has_value());

        offer.CloseOffer();
        EXPECT_FALSE(popup.activeSelf());
        EXPECT_TRUE(modes.activeSelf());
        platform::Destroy(car);
        engine.Step(0.02);
    }
}

TEST_F(NitroOfferManagerTest, WithoutItsSceneObjectsTheOfferStillDecidesAndTouchesNothing) {
    platform::GameObject::Create("Car").AddComponent<CarNitroStub>();
    offer.nitroOfferPopup = nullptr;
    offer.modSelectionMenu = nullptr;
    offer.TryShowNitroOffer();
    offer.CloseOffer();
    // The car is found even with both references null; the two objects keep the states the fixture
    // gave them, modes active and popup inactive.
    EXPECT_TRUE(offer.modApplier);
    EXPECT_TRUE(modes.activeSelf());
    EXPECT_FALSE(popup.activeSelf());
    EXPECT_TRUE(log.Lines(platform::LogLevel::Error).empty());
}

}  // namespace
}  // namespace game
