/*
 * Checks the customisation screen and the showroom camera, each with its own fixture. The screen
 * is built without a car; a test places one, hands it over through currentApplier and steps
 * frames, after which labels, bars and buttons must match the car's components. The camera tests
 * set the orbit angles or send drags, then compare the angles or the resulting position after a
 * step. The last test joins the two by calling the screen's setters and reading the camera's
 * orbit.
 */
#include "garage/TZ_ModApplier.h"
#include "garage/TZ_ModHandler.h"
#include "garage/TZ_ShowroomCamera.h"
#include "garage/TZ_UIMobileDrag.h"
#include "garage/TZ_VehicleUpgrade_DecalManager.h"
#include "garage/TZ_VehicleUpgrade_Engine.h"
#include "garage/TZ_VehicleUpgrade_NOS.h"
#include "garage/TZ_VehicleUpgrade_UpgradeManager.h"
#include "platform/engine/FrameClock.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/CarModelBuilder.h"

#include "ShowroomTestSupport.h"

namespace garage_testing {
namespace {

using namespace game;

// The screen is already awake when a test begins and has no car, so a test of the empty state
// needs no further setup.
class TZ_ModHandlerTest : public ShowroomTest {
  protected:
    TZ_ModHandlerTest() {
        platform::GameObject& root = platform::GameObject::Create("Customisation");
        root.SetActive(false);
        screen = &root.AddComponent<TZ_ModHandler>();
        screen->mainCustomLayout = Child(root, "Layout", false);
        // The loop runs over the addresses of the fields, so each one receives a panel of its own.
        // The panels share one name and start shown; tests tell them apart by field, and a hidden
        // panel proves that the screen hid it.
        for (auto* panel :
             {&screen->colorClass, &screen->wheelClass, &screen->modificationClass, &screen->upgradesClass,
              &screen->decalsClass, &screen->neonsClass, &screen->spoilerClass, &screen->sirenClass}) {
            *panel = Child(root, "Panel");
        }
        for (auto* button : {&screen->bodyPaintButton, &screen->rimButton, &screen->customizationButton,
                             &screen->upgradeButton, &screen->decalsButton, &screen->neonsButton,
                             &screen->spoilersButton, &screen->sirensButton}) {
            platform::GameObject& object = Child(root, "Button");
            // A dark grey that is neither white nor the active colour, so either of those found
            // later was set by the screen. The image goes on before the button, whose
            // targetGraphic is never assigned here although Colour relies on it.
            object.AddComponent<platform::Image>().SetColor({0.3f, 0.3f, 0.3f, 1.0f});
            *button = object.AddComponent<platform::Button>();
        }
        screen->engineUpgradeLevel = Child(root, "EngineLevel").AddComponent<platform::Text>();
        screen->nosUpgradeLevel = Child(root, "NosLevel").AddComponent<platform::Text>();
        screen->engine = Child(root, "EngineBar").AddComponent<platform::Slider>();
        screen->handling = Child(root, "HandlingBar").AddComponent<platform::Slider>();
        screen->brake = Child(root, "BrakeBar").AddComponent<platform::Slider>();
        screen->speed = Child(root, "SpeedBar").AddComponent<platform::Slider>();
        root.SetActive(true);
    }

    // A car with an applier, an upgrade manager with an engine upgrade and nitro, and a decal manager.
    TZ_ModApplier& PlaceCar() {
        // The car is assembled as a template and then instantiated, so tests work on the copy.
        // Components must be fetched from the returned applier's object, as changes to the
        // template would not reach this car.
        platform::GameObject& model = engine.BuildTemplate("Car", [](platform::GameObject& root) {
            platform::CarModelSpec spec;
            // Leaves out the player's input, so that nothing but the test drives the controller.
            spec.withPlayerInput = false;
            platform::CarModelBuilder::Build(root, spec);
            root.AddComponent<TZ_ModApplier>();
            platform::GameObject& upgrades = Child(root, "Upgrades");
            upgrades.AddComponent<TZ_VehicleUpgrade_UpgradeManager>();
            Child(upgrades, "Engine").AddComponent<TZ_VehicleUpgrade_Engine>();
            Child(upgrades, "NOS").AddComponent<TZ_VehicleUpgrade_NOS>();
            Child(root, "Decals").AddComponent<TZ_VehicleUpgrade_DecalManager>();
        });
        return *platform::Instantiate(model).GetComponent<TZ_ModApplier>();
    }

    // Reads the colour through the button's target graphic, so the button must have one.
    static platform::Color Colour(const platform::Ref<platform::Button>& button) {
        return button->targetGraphic()->color();
    }

    // Not owned; it points at the component in the scene that the constructor builds.
    TZ_ModHandler* screen = nullptr;
};

TEST_F(TZ_ModHandlerTest, ChoosingACategoryShowsOnlyItsPanelAndResetsTheButtonColours) {
    // Paints the given button in the active colour and turns the others from grey to white.
    screen->CheckButtonColors(screen->rimButton);
    EXPECT_EQ(Colour(screen->rimButton), TZ_ModHandler::kActiveButtonColor);
    EXPECT_EQ(Colour(screen->upgradeButton), platform::Color::White());
    // Shows the wheel panel, hides the others and sets the buttons back to white. A caller that
    // wants its button highlighted therefore has to call CheckButtonColors after ChooseClass, not
    // before.
    screen->ChooseClass(screen->wheelClass);
    EXPECT_TRUE(screen->wheelClass->activeSelf());
    EXPECT_FALSE(screen->colorClass->activeSelf());
    EXPECT_EQ(Colour(screen->rimButton), platform::Color::White()) << "also the one a button made green";
    // Null is a valid choice and means that no panel is shown.
    screen->ChooseClass(nullptr);
    for (const auto* panel : {&screen->colorClass, &screen->wheelClass, &screen->sirenClass})
        EXPECT_FALSE((*panel)->activeSelf());
    EXPECT_FALSE(screen->mainCustomLayout->activeSelf()) << "the layout is not touched";
    // Closing a category hides its panel and brings the main layout back, which ChooseClass leaves
    // alone.
    screen->CloseActiveClass(screen->neonsClass);
    EXPECT_FALSE(screen->neonsClass->activeSelf());
    EXPECT_TRUE(screen->mainCustomLayout->activeSelf());
}

TEST_F(TZ_ModHandlerTest, WithoutACarTheScreenStaysAsItIs) {
    screen->engineUpgradeLevel->SetText("before");
    // Frames without a car must not clear the labels or lock the buttons; a sentinel text shows
    // that the label was not written.
    StepFrames(2);
    EXPECT_EQ(screen->engineUpgradeLevel->text(), "before");
    EXPECT_TRUE(screen->rimButton->interactable());
}

TEST_F(TZ_ModHandlerTest, OnlyTheCategoriesOfTheCarsManagersCanBePressed) {
    // This car carries an upgrade manager and a decal manager but none for spoilers, sirens, neons
    // or wheels. One frame is enough for the buttons to follow.
    screen->currentApplier = PlaceCar();
    StepFrames(1);
    EXPECT_TRUE(screen->upgradeButton->interactable());
    EXPECT_TRUE(screen->decalsButton->interactable());
    for (const auto* button :
         {&screen->spoilersButton, &screen->sirensButton, &screen->neonsButton, &screen->rimButton})
        EXPECT_FALSE((*button)->interactable());
    EXPECT_TRUE(screen->bodyPaintButton->interactable()) << "paint and modification are left as they are";
}

TEST_F(TZ_ModHandlerTest, LevelsNitroAndTheBarsFollowTheCar) {
    TZ_ModApplier& car = PlaceCar();
    screen->currentApplier = car;
    platform::CarController& controller = *car.carController();
    StepFrames(2);
    EXPECT_EQ(screen->engineUpgradeLevel->text(), "0");
    EXPECT_EQ(screen->nosUpgradeLevel->text(), "OFF");
    // Upgrades go through the car's own manager, not the screen, so the new level and the nitro
    // state must be picked up by the screen's update.
    car.upgradeManager()->UpgradeEngine();
    car.upgradeManager()->UpgradeNOS();
    StepFrames(2);
    EXPECT_EQ(screen->engineUpgradeLevel->text(), "1");
    EXPECT_EQ(screen->nosUpgradeLevel->text(), "ON");

    struct Case {
        float torque, handling, brake, speed;
        float engineBar, handlingBar, brakeBar, speedBar;
    };
    // The bars run from 0.1 to 1.0, and 0.55 is the middle. Torque 500, handling 0.5, brake torque
    // 3000 and speed 200 land there. Values past the range stop at its ends: torque 2000 and speed
    // 480 give 1.0, handling -1 gives 0.1. An empty brake value of 0 still shows 0.1.
    for (const Case& c : {Case{500.0f, 0.5f, 0.0f, 480.0f, 0.55f, 0.55f, 0.1f, 1.0f},
                          Case{2000.0f, -1.0f, 3000.0f, 200.0f, 1.0f, 0.1f, 0.55f, 0.55f}}) {
        // The torque is set on the upgrade as well as on the controller, so the two agree
        // whichever of them is read.
        car.gameObject().GetComponentInChildren<TZ_VehicleUpgrade_Engine>()->maxEngine = c.torque;
        controller.maxEngineTorque = c.torque;
        controller.steerHelperAngularStrength = c.handling;
        controller.brakeTorque = c.brake;
        controller.maxSpeed = c.speed;
        // Called directly instead of stepping the engine, so no other component gets a frame in
        // which to change the values just set.
        screen->Update();
        EXPECT_FLOAT_EQ(screen->engine->value(), c.engineBar);
        EXPECT_FLOAT_EQ(screen->handling->value(), c.handlingBar);
        EXPECT_FLOAT_EQ(screen->brake->value(), c.brakeBar);
        EXPECT_FLOAT_EQ(screen->speed->value(), c.speedBar);
    }
}

TEST_F(TZ_ModHandlerTest, TheDecalIndexGoesToTheCarsDecalManager) {
    TZ_ModApplier& car = PlaceCar();
    // Must be harmless without a car. It uses another number than the call below, so the final 3
    // can only come from the second call.
    screen->SetDecalIndex(2);  // no car yet: nothing
    screen->currentApplier = car;
    screen->SetDecalIndex(3);
    EXPECT_EQ(car.decalManager()->selectedIndex, 3);
}

class ShowroomCameraTest : public ShowroomTest {
  protected:
    ShowroomCameraTest() {
        platform::GameObject& object = platform::GameObject::Create("Main Camera");
        // The screen's setters are given no reference to this camera; the tag marks it as the main
        // one they are meant to reach.
        object.SetTag("MainCamera");
        object.AddComponent<platform::Camera>();
        camera = &object.AddComponent<TZ_ShowroomCamera>();
        target = &platform::GameObject::Create("Target");
        // Away from the origin, so a pose worked out around the world's centre instead of the
        // target would be noticed.
        target->transform().SetPosition({0.0f, 1.0f, 10.0f});
        camera->target = target->transform();
    }

    TZ_ShowroomCamera* camera = nullptr;
    platform::GameObject* target = nullptr;
};

TEST_F(ShowroomCameraTest, AutoRotationTurnsFiveDegreesASecondOfGameTime) {
    // 64 frames of 1/64 second make exactly one second, so 5 degrees a second gives 5. The same 64
    // frames at time scale 0 add nothing.
    StepFrames(64);
    EXPECT_NEAR(camera->orbitX, 5.0f, 1e-4f);
    platform::Time::SetTimeScale(0.0f);
    StepFrames(64);
    EXPECT_NEAR(camera->orbitX, 5.0f, 1e-4f) << "auto-rotation stops with the game clock";
    // Switched off before the clock runs again, so the third second proves that the toggle stops
    // the turn, not the clock.
    camera->ToggleAutoRotation(false);
    platform::Time::SetTimeScale(1.0f);
    StepFrames(64);
    EXPECT_NEAR(camera->orbitX, 5.0f, 1e-4f);
}

TEST_F(ShowroomCameraTest, ThePoseSitsBehindTheTargetAndIsReachedByGlidingOnUnscaledTime) {
    // With auto-rotation on, orbitX would drift away from the 90 degrees set below and the wanted
    // pose would move.
    camera->orbitingNow = false;
    camera->orbitY = 20.0f;
    camera->orbitX = 90.0f;
    const platform::Quat wanted = platform::math::Euler(20.0f, 90.0f, 0.0f);
    // The pose is the target's position plus an offset of 8 units backwards, turned by pitch
    // orbitY and yaw orbitX.
    const platform::Vec3 wantedPosition =
        platform::Vec3{0.0f, 1.0f, 10.0f} + wanted * platform::Vec3{0.0f, 0.0f, -8.0f};
    engine.Step(kFrame);
    EXPECT_GT(platform::math::Distance(camera->transform().position(), wantedPosition), 1.0f) << "gliding";
    platform::Time::SetTimeScale(0.0f);
    // 120 frames are 1.875 seconds of real time, enough to close the gap to under 0.001 units.
    // With scaled time the camera would stay where the first frame left it.
    StepFrames(120);
    EXPECT_LT(platform::math::Distance(camera->transform().position(), wantedPosition), 1e-3f)
        << "it glides while the game clock stands";
    // Without smoothing the new yaw must be reached within a single step, still with the game
    // clock stopped.
    camera->smooth = false;
    camera->orbitX = 0.0f;
    engine.Step(kFrame);
    EXPECT_LT(platform::math::Distance(
                  camera->transform().position(),
                  platform::Vec3{0.0f, 1.0f, 10.0f} +
                      platform::math::Euler(20.0f, 0.0f, 0.0f) * platform::Vec3{0.0f, 0.0f, -8.0f}),
              1e-4f)
        << "without smoothing it jumps";
}

TEST_F(ShowroomCameraTest, DragsTurnThePoseAndThePitchIsPulledBackIntoItsLimits) {
    // Auto-rotation is off so that only the drags change orbitX, and the pitch starts inside its
    // limits so that the first frame leaves it at 20.
    camera->orbitingNow = false;
    camera->orbitY = 20.0f;
    platform::GameObject& area = platform::GameObject::Create("Drag");
    TZ_UIMobileDrag& drag = area.AddComponent<TZ_UIMobileDrag>();
    // Gives the new drag component a frame to start before it receives events.
    engine.Step(kFrame);
    platform::PointerEventData data;
    data.delta = {10.0f, 5.0f};
    drag.OnDrag(data);
    // A drag counts 0.2 degrees per unit: 10 across gives 0 + 2 = 2, and 5 up gives 20 - 1 = 19.
    // The next drag of -200 gives 19 + 40 = 59, since OnDrag itself applies no limit.
    EXPECT_FLOAT_EQ(camera->orbitX, 2.0f);
    EXPECT_FLOAT_EQ(camera->orbitY, 19.0f) << "a positive vertical drag lowers the pitch";
    data.delta = {0.0f, -200.0f};
    drag.OnDrag(data);
    EXPECT_FLOAT_EQ(camera->orbitY, 59.0f);
    engine.Step(kFrame);
    EXPECT_FLOAT_EQ(camera->orbitY, 35.0f) << "pulled back to the maximum at the next frame";
}

TEST_F(ShowroomCameraTest, ClampAngleWrapsOnceThenLimits) {
    // Columns are angle, minimum, maximum and expected result. A full turn is added or taken off
    // at most once, so -370 becomes -10 but -800 only reaches -440. Then the limits apply: -20
    // rises to 5. With the limits swapped, 20 gives 35, which shows that the lower limit is tested
    // first.
    const std::array<std::array<float, 4>, 6> cases = {{{-370.0f, -400.0f, 400.0f, -10.0f},
                                                        {370.0f, -400.0f, 400.0f, 10.0f},
                                                        {-800.0f, -1000.0f, 1000.0f, -440.0f},
                                                        {20.0f, 5.0f, 35.0f, 20.0f},
                                                        {-20.0f, 5.0f, 35.0f, 5.0f},
                                                        {20.0f, 35.0f, 5.0f, 35.0f}}};
    for (const auto& [angle, minimum, maximum, expected] : cases)
        EXPECT_FLOAT_EQ(TZ_ShowroomCamera::ClampAngle(angle, minimum, maximum), expected) << angle;
}

TEST_F(ShowroomCameraTest, WithoutATargetItWarnsOnceAndSwitchesItselfOff) {
    camera->target = nullptr;
    StepFrames(3);
    EXPECT_FALSE(camera->enabled());
    // Counts all warnings in the log, so a repeat in the second or third frame would fail, and so
    // would an unrelated warning from the setup.
    EXPECT_EQ(log.Lines(platform::LogLevel::Warning).size(), 1u);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "Camera target not found!"));
}

TEST_F(ShowroomCameraTest, TheScreensSettersReachTheMainCamerasOrbit) {
    platform::GameObject& root = platform::GameObject::Create("Customisation");
    // A screen without panels, buttons or car: these setters must work with nothing but the main
    // camera. No frame is stepped, so the values are read back exactly as set, before any limit or
    // rotation can act on them.
    TZ_ModHandler& screen = root.AddComponent<TZ_ModHandler>();
    screen.ToggleAutoRotation(false);
    screen.SetHorizontal(123.0f);
    screen.SetVertical(12.0f);
    EXPECT_FALSE(camera->orbitingNow);
    EXPECT_EQ(camera->orbitX, 123.0f);
    EXPECT_EQ(camera->orbitY, 12.0f);
}

}  // namespace
}  // namespace garage_testing
