/*
 * Presses and releases an on-screen button and watches the high beam of the active player car,
 * which the button drives when the engine steps. It also checks that the button's object is active
 * only when mobile controls are enabled.
 */
#include "game/TZ_UIHorn.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/Vehicles.h"

#include "tests/support/RaceTestSupport.h"

namespace game {

namespace race_testing {
namespace {

class TZ_UIHornTest : public GameEngineTest {
  protected:
    TZ_UIHornTest() : GameEngineTest() {}
};

TEST_F(TZ_UIHornTest, TheButtonHoldsThePlayerCarsHighBeamWhilePressed) {
    platform::CarController& car =
        platform::GameObject::Create("Car").AddComponent<platform::CarController>();
    TZ_UIHorn& horn = platform::GameObject::Create("Horn").AddComponent<TZ_UIHorn>();
    engine.Step(kFrame);  // no player vehicle yet: nothing to sound
    EXPECT_FALSE(car.highBeam());
    platform::Vehicles::SetActivePlayerVehicle(&car);
    struct Step {
        bool press;
        bool release;
        bool highBeam;
    };
    // The middle step sends no pointer event: the beam has to stay on because the press is
    // remembered, not because it is repeated.
    for (const Step step : {Step{true, false, true}, Step{false, false, true}, Step{false, true, false}}) {
        if (step.press) horn.OnPointerDown({});
        if (step.release) horn.OnPointerUp({});
        engine.Step(kFrame);
        EXPECT_EQ(car.highBeam(), step.highBeam);
    }
}

TEST_F(TZ_UIHornTest, TheButtonIsHiddenWithoutMobileControls) {
    for (const bool mobile : {true, false}) {
        // Set before the component is added, since the object's active state is checked straight
        // after creation, with no frame in between.
        platform::Vehicles::SetMobileControlsEnabled(mobile);
        const TZ_UIHorn& horn = platform::GameObject::Create("Horn").AddComponent<TZ_UIHorn>();
        EXPECT_EQ(horn.gameObject().activeSelf(), mobile);
    }
}

}  // namespace
}  // namespace race_testing

}  // namespace game
