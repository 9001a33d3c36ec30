/*
 * Runs the options panel, the settings applier and the type and graphics buttons inside a test
 * engine and checks what they do to each other. The panel writes a choice to the preference store
 * and raises a static change notification, on which the applier reads the store again and sets the
 * camera, the listener volume and the menu music. The store, the quality level, the volume and the
 * vehicle platform's controller type are shared state, and the checks read them. The panel takes
 * in stored values when it becomes active, so a test seeds the store first and opens the panel
 * afterwards.
 */
#include "game/IMainMenuSoundtrack.h"
#include "platform/audio/AudioListener.h"
#include "platform/render/Camera.h"
#include "platform/render/QualitySettings.h"
#include "platform/store/PreferenceCodec.h"
#include "platform/ui/Image.h"
#include "platform/vehicle/Vehicles.h"
#include "race/TZ_QualitySettingsApplier.h"
#include "race/TZ_UIController_Type.h"
#include "race/TZ_UIGraphicsButton.h"
#include "race/TZ_UIOptionsManager.h"

#include "tests/support/RaceTestSupport.h"

namespace game {

namespace race_testing {
namespace {

using platform::GameObject;
using platform::MobileControllerType;
using platform::Slider;
using platform::Toggle;

// Records the last volume the applier gave the menu music. It is a component on a game object
// because the tests never hand it to the applier, which has to find it in the scene.
class Soundtrack : public platform::Behaviour, public game::IMainMenuSoundtrack {
  public:
    void SetSoundtrackVolume(float value) override { volume = value; }
    // Starts outside the range of a volume, so a soundtrack that was not reached cannot pass for
    // one set to 0.
    float volume = -1.0f;
};

// Holds a complete panel that stays inactive until a test calls Open. Tests about the applier
// alone can leave it closed and call OnUpdate on it to raise a change.
class OptionsTest : public GameEngineTest {
  protected:
    OptionsTest() : GameEngineTest() {
        // Subscribed before the panel exists, so a notification raised while it opens is counted
        // too; OpeningShowsTheStoredChoices expects none.
        changedSubscription = TZ_UIOptionsManager::OnOptionsChanged().Subscribe([this] { ++changes; });
        // The applied draw distance is read from this camera's far clip plane, so the camera has
        // to exist before an applier starts.
        GameObject& cameraObject = GameObject::Create("Main Camera");
        cameraObject.SetTag("MainCamera");
        camera = &cameraObject.AddComponent<platform::Camera>();

        panel = &GameObject::Create("Options");
        panel->SetActive(false);  // fields first, then the panel wakes
        options = &panel->AddComponent<TZ_UIOptionsManager>();
        options->touch = MakeToggle("Touchscreen");
        options->tilt = MakeToggle("Accelerometer");
        options->joystick = MakeToggle("Joystick");
        // Not assigned to a field of the panel, unlike the other toggles: the panel meets it as
        // the argument of SetControllerType.
        steeringWheel = &MakeToggle("SteeringWheel");
        options->low = MakeToggle("Low");
        options->med = MakeToggle("Medium");
        options->high = MakeToggle("High");
        options->antiAliasing = MakeToggle("AntiAliasing");
        options->shadows = MakeToggle("Shadows");
        options->drawDistance = MakeSlider("DrawDistance", 100.0f, 1500.0f);
        options->masterVolume = MakeSlider("MasterVolume", 0.0f, 1.0f);
        options->musicVolume = MakeSlider("MusicVolume", 0.0f, 1.0f);
    }

    // The lambda holds a pointer to this fixture while the notification is static, so a
    // subscription left behind would let a later test's change write to a destroyed object.
    ~OptionsTest() override { TZ_UIOptionsManager::OnOptionsChanged().Unsubscribe(changedSubscription); }

    Toggle& MakeToggle(const char* name) {
        GameObject& object = GameObject::Create(name);
        object.transform().SetParent(&panel->transform(), false);
        return object.AddComponent<Toggle>();
    }

    Slider& MakeSlider(const char* name, float minimum, float maximum) {
        GameObject& object = GameObject::Create(name);
        object.transform().SetParent(&panel->transform(), false);
        Slider& slider = object.AddComponent<Slider>();
        slider.SetMinValue(minimum);
        slider.SetMaxValue(maximum);
        return slider;
    }

    // Switching off first makes each call a real change from inactive to active, which is when the
    // panel reads the stored values. Without it, a second call on an open panel would refresh
    // nothing.
    void Open() {
        panel->SetActive(false);
        panel->SetActive(true);
    }

    // Comes back after the applier's first frame, with the stored settings already applied. A test
    // that has to set a field before that frame must create the applier itself.
    TZ_QualitySettingsApplier& AddApplier() {
        TZ_QualitySettingsApplier& applier =
            GameObject::Create("Applier").AddComponent<TZ_QualitySettingsApplier>();
        engine.Step(kFrame);  // it applies when it starts
        return applier;
    }

    // The order is touch, tilt, joystick, which are the stored types 0, 1 and 3. Type 2, the
    // steering wheel, has no place here.
    std::array<bool, 3> InputToggles() const {
        return {options->touch->isOn(), options->tilt->isOn(), options->joystick->isOn()};
    }

    int changes = 0;
    platform::SubscriptionId changedSubscription = 0;
    platform::Camera* camera = nullptr;
    GameObject* panel = nullptr;
    TZ_UIOptionsManager* options = nullptr;
    Toggle* steeringWheel = nullptr;
};

// With the key missing, the panel and the applier each use a fallback of their own, 1000 and 300.
// Once a value is stored, both read that one.
TEST_F(OptionsTest, WithNothingStoredTheSliderShows1000WhileTheApplierDraws300UntilAValueIsStored) {
    Open();
    AddApplier();
    EXPECT_EQ(options->drawDistance->value(), 1000.0f);
    EXPECT_EQ(camera->farClipPlane, 300.0f);
    EXPECT_FALSE(engine.Preferences().HasKey("DrawDistance")) << "opening the panel stores nothing";

    // The fraction tells truncation from rounding: 799.9 must be stored as 799, where rounding
    // would give 800.
    options->drawDistance->SetValue(799.9f);
    // The tests call the handler themselves with the control as its argument, after putting the
    // control in the wanted state.
    options->SetDrawDistance(*options->drawDistance);
    EXPECT_EQ(engine.Preferences().GetInt("DrawDistance", 0), 799) << "truncated toward zero";
    EXPECT_EQ(camera->farClipPlane, 799.0f) << "the applier heard the change";
    Open();
    EXPECT_EQ(options->drawDistance->value(), 799.0f);
}

TEST_F(OptionsTest, OpeningShowsTheStoredChoices) {
    platform::PreferenceStore& store = engine.Preferences();
    // Each value seeded here differs from what an empty store shows (touch, full volume, music at
    // 0.35, anti-aliasing on, shadows off, high quality), so a panel that ignored the store would
    // fail.
    store.SetInt("ControllerType", 3);
    store.SetFloat("MasterVolume", 0.5f);
    store.SetFloat("MusicVolume", 0.25f);
    platform::PreferenceCodec::SetBool(store, "AntiAliasing", false);
    platform::PreferenceCodec::SetBool(store, "Shadows", true);
    // The quality toggles follow the engine's current level, so it is set there and not through a
    // preference key.
    platform::QualitySettings::SetQualityLevel(1);
    Open();
    EXPECT_EQ(InputToggles(), (std::array<bool, 3>{false, false, true}));
    EXPECT_FALSE(options->low->isOn());
    EXPECT_TRUE(options->med->isOn());
    EXPECT_FALSE(options->high->isOn());
    EXPECT_FALSE(options->antiAliasing->isOn());
    EXPECT_TRUE(options->shadows->isOn());
    EXPECT_EQ(options->masterVolume->value(), 0.5f);
    EXPECT_EQ(options->musicVolume->value(), 0.25f);
    // Filling the controls from the store must not count as a choice of the player, or opening the
    // panel would make its listeners apply everything again.
    EXPECT_EQ(changes, 0);
}

TEST_F(OptionsTest, DefaultsShownWithNothingStored) {
    Open();
    EXPECT_EQ(InputToggles(), (std::array<bool, 3>{true, false, false}));
    EXPECT_TRUE(options->high->isOn()) << "the engine starts at its high preset";
    EXPECT_TRUE(options->antiAliasing->isOn());
    EXPECT_FALSE(options->shadows->isOn());
    EXPECT_EQ(options->masterVolume->value(), 1.0f);
    EXPECT_EQ(options->musicVolume->value(), 0.35f);
}

TEST_F(OptionsTest, InputTogglesAreNotRefreshedWithoutMobileControls) {
    // Type 1 would switch the tilt toggle on if the panel refreshed, so three toggles still off
    // prove that it skipped them.
    engine.Preferences().SetInt("ControllerType", 1);
    platform::Vehicles::SetMobileControlsEnabled(false);
    Open();
    EXPECT_EQ(InputToggles(), (std::array<bool, 3>{false, false, false}));
}

TEST_F(OptionsTest, ChoosingAnInputTypeStoresItPassesItOnAndSwitchesTheToggles) {
    Open();
    struct Case {
        Toggle* toggle;
        int type;
        std::array<bool, 3> toggles;
    };
    // Each case differs from the type before it (0 shown at first, then 1, 3 and 0 again), because
    // choosing the current type again raises no change.
    for (const Case& c : {Case{options->tilt.Get(), 1, {false, true, false}},
                          Case{options->joystick.Get(), 3, {false, false, true}},
                          Case{options->touch.Get(), 0, {true, false, false}}}) {
        // Off before the call and on after it: the panel sets the chosen toggle itself and does
        // not rely on the state the press left.
        c.toggle->SetIsOn(false);
        const int before = changes;
        options->SetControllerType(*c.toggle);
        EXPECT_EQ(engine.Preferences().GetInt("ControllerType", -1), c.type);
        EXPECT_EQ(static_cast<int>(platform::Vehicles::mobileController()), c.type);
        EXPECT_EQ(InputToggles(), c.toggles) << "type " << c.type;
        EXPECT_EQ(changes, before + 1);
    }
}

TEST_F(OptionsTest, TheSteeringWheelIsStoredAndPassedOnButSwitchesNoToggle) {
    Open();
    // With nothing stored this is touch on and the other two off. It must hold after the choice
    // and after reopening, although type 2 is then in the store.
    const auto shown = InputToggles();
    options->SetControllerType(*steeringWheel);
    EXPECT_EQ(engine.Preferences().GetInt("ControllerType", -1), 2);
    EXPECT_EQ(platform::Vehicles::mobileController(), MobileControllerType::SteeringWheel);
    EXPECT_EQ(InputToggles(), shown);
    Open();
    EXPECT_EQ(InputToggles(), shown) << "reopening leaves the three as they were";
}

TEST_F(OptionsTest, PressingTheChosenBoxAgainChangesNothing) {
    Open();
    options->SetControllerType(*options->tilt);
    options->SetQuality(*options->low);
    // Counted after both first choices, so just the repeated ones are held to adding nothing.
    const int before = changes;
    options->SetControllerType(*options->tilt);
    EXPECT_EQ(InputToggles(), (std::array<bool, 3>{false, true, false})) << "tilt stays chosen";
    EXPECT_EQ(engine.Preferences().GetInt("ControllerType", -1), 1);
    options->SetQuality(*options->low);
    EXPECT_TRUE(options->low->isOn()) << "low stays chosen";
    EXPECT_EQ(platform::QualitySettings::QualityLevel(), 0);
    EXPECT_EQ(changes, before);
}

TEST_F(OptionsTest, AStoredInputTypeIsNotPassedToTheVehiclePlatformAtStart) {
    engine.Preferences().SetInt("ControllerType", 3);
    Open();
    AddApplier();
    GameObject& typeButton = GameObject::Create("Type");
    typeButton.AddComponent<platform::Button>();
    typeButton.AddComponent<TZ_UIController_Type>();
    // Lets the type button start. Without this frame the check below would pass before the button
    // had a chance to pass the type on.
    engine.Step(kFrame);
    EXPECT_EQ(platform::Vehicles::mobileController(), MobileControllerType::Touchscreen);
}

TEST_F(OptionsTest, QualityTogglesSetTheLevelAndShowItAloneChosen) {
    Open();
    struct Case {
        Toggle* toggle;
        int level;
        std::array<bool, 3> toggles;
    };
    for (const Case& c : {Case{options->low.Get(), 0, {true, false, false}},
                          Case{options->med.Get(), 1, {false, true, false}},
                          Case{options->high.Get(), 2, {false, false, true}}}) {
        // All three go on and the pressed one then goes off, so the panel has to correct every
        // toggle: none holds its expected state beforehand.
        for (Toggle* toggle : {options->low.Get(), options->med.Get(), options->high.Get()})
            toggle->SetIsOn(true);
        c.toggle->SetIsOn(false);
        options->SetQuality(*c.toggle);
        EXPECT_EQ(platform::QualitySettings::QualityLevel(), c.level);
        EXPECT_EQ((std::array<bool, 3>{options->low->isOn(), options->med->isOn(), options->high->isOn()}),
                  c.toggles)
            << "level " << c.level;
    }
    // One per press, because the level really changes each time: from the initial high to 0, then
    // 1, then 2.
    EXPECT_EQ(changes, 3);
}

TEST_F(OptionsTest, GraphicsSwitchesAreStoredAsBooleans) {
    Open();
    using Setter = void (TZ_UIOptionsManager::*)(Toggle&);
    // Pairs each preference key with the setter that must write it, so that one loop covers them
    // all.
    const std::pair<const char*, Setter> switches[] = {
        {"LensFlare", &TZ_UIOptionsManager::SetLensFlare},
        {"Bloom", &TZ_UIOptionsManager::SetBloom},
        {"MotionBlur", &TZ_UIOptionsManager::SetMotionBlur},
        {"AO", &TZ_UIOptionsManager::SetAO},
        {"AntiAliasing", &TZ_UIOptionsManager::SetAntiAliasing},
        {"Shadows", &TZ_UIOptionsManager::SetShadows},
        {"RTReflections", &TZ_UIOptionsManager::SetRTReflections},
        {"SSR", &TZ_UIOptionsManager::SetSSR}};
    // One toggle with an unrelated name serves all the setters, which shows that the key comes
    // from the setter and not from the control.
    Toggle& toggle = MakeToggle("Switch");
    TZ_UIOptionsManager& manager = *options;
    for (const auto& entry : switches) {
        for (const bool on : {true, false}) {
            toggle.SetIsOn(on);
            (manager.*entry.second)(toggle);
            // A missing key would read -1, so a stored false is told apart from nothing stored.
            EXPECT_EQ(engine.Preferences().GetInt(entry.first, -1), on ? 1 : 0) << entry.first;
        }
    }
    // Eight switches in two states each make 16 changes.
    EXPECT_EQ(changes, 16);
    // OnUpdate raises the change by itself, so other tests call it after editing the store
    // directly.
    options->OnUpdate();
    EXPECT_EQ(changes, 17);
}

TEST_F(OptionsTest, TheApplierSetsTheMasterVolumeAndTheMainMenuMusic) {
    // Created before the applier, which sets the music volume on its first frame.
    Soundtrack& music = GameObject::Create("Main Menu").AddComponent<Soundtrack>();
    AddApplier();
    EXPECT_EQ(platform::AudioListener::Volume(), 1.0f);
    EXPECT_EQ(music.volume, 0.35f);

    Open();
    options->masterVolume->SetValue(0.4f);
    options->SetMasterVolume(*options->masterVolume);
    options->musicVolume->SetValue(0.8f);
    options->SetMusicVolume(*options->musicVolume);
    EXPECT_EQ(engine.Preferences().GetFloat("MasterVolume", 0.0f), 0.4f);
    EXPECT_EQ(platform::AudioListener::Volume(), 0.4f);
    EXPECT_EQ(music.volume, 0.8f);
}

TEST_F(OptionsTest, InTheRaceTheApplierLeavesTheStartingVolumeToTheSessionsFadeIn) {
    engine.Preferences().SetFloat("MasterVolume", 0.7f);
    engine.Preferences().SetInt("DrawDistance", 500);
    // Silence at the start shows who writes the volume: an applier that set it would leave 0.7.
    platform::AudioListener::SetVolume(0.0f);
    // Created by hand because AddApplier would run the first frame before masterVolumeAtStart
    // could be cleared.
    TZ_QualitySettingsApplier& applier =
        GameObject::Create("Applier").AddComponent<TZ_QualitySettingsApplier>();
    applier.masterVolumeAtStart = false;
    engine.Step(kFrame);
    // The draw distance arrives, so the applier did run and held back the volume alone.
    EXPECT_EQ(camera->farClipPlane, 500.0f);
    EXPECT_EQ(platform::AudioListener::Volume(), 0.0f);
    options->OnUpdate();
    EXPECT_EQ(platform::AudioListener::Volume(), 0.7f) << "a change in the pause menu applies at once";
}

TEST_F(OptionsTest, ADisabledApplierIgnoresChanges) {
    TZ_QualitySettingsApplier& applier = AddApplier();
    applier.SetEnabled(false);
    // Would become the listener volume if the applier still heard the change; the 1.0 checked
    // below dates from its start.
    engine.Preferences().SetFloat("MasterVolume", 0.2f);
    options->OnUpdate();
    EXPECT_EQ(platform::AudioListener::Volume(), 1.0f);
}

TEST_F(OptionsTest, TypeButtonsLightTogetherAfterAClick) {
    const platform::Color start{0.2f, 0.3f, 0.4f, 1.0f};
    auto makeButton = [&](const char* name,
                          TZ_UIController_Type::controllerType type) -> TZ_UIController_Type& {
        GameObject& object = GameObject::Create(name);
        // The colour is set before the type button is added, because the button returns to its
        // image's own colour when another type is chosen.
        object.AddComponent<platform::Image>().SetColor(start);
        object.AddComponent<platform::Button>();
        TZ_UIController_Type& button = object.AddComponent<TZ_UIController_Type>();
        button._controllerType = type;
        return button;
    };
    TZ_UIController_Type& keypad = makeButton("Keypad", TZ_UIController_Type::controllerType::keypad);
    TZ_UIController_Type& tiltButton =
        makeButton("Tilt", TZ_UIController_Type::controllerType::accelerometer);
    // Both buttons start in this frame. Nothing is stored yet, so type 0 is written and the
    // keypad, which stands for it, lights up.
    engine.Step(kFrame);
    auto colour = [](const TZ_UIController_Type& button) {
        return button.GetComponent<platform::Image>()->color();
    };
    EXPECT_EQ(engine.Preferences().GetInt("ControllerType", -1), 0) << "stored when missing";
    EXPECT_EQ(colour(keypad), TZ_UIController_Type::kHighlight);
    EXPECT_EQ(colour(tiltButton), start);

    // No frame runs between the click and the checks, so the click itself has to put out the other
    // button.
    tiltButton.OnClick();
    EXPECT_EQ(engine.Preferences().GetInt("ControllerType", -1), 1);
    EXPECT_EQ(platform::Vehicles::mobileController(), MobileControllerType::Accelerometer);
    EXPECT_EQ(colour(keypad), start);
    EXPECT_EQ(colour(tiltButton), TZ_UIController_Type::kHighlight);
    EXPECT_EQ(changes, 0) << "the type buttons raise no options change";

    // Type 3 belongs to neither button, and the keypad has its own colour at this point, so Check
    // has nothing to light.
    engine.Preferences().SetInt("ControllerType", 3);
    keypad.Check();
    EXPECT_EQ(colour(keypad), start) << "other types leave the colour";
}

TEST_F(OptionsTest, GraphicsButtonsSetTheLevelAndTheCurrentOneLights) {
    const platform::Color start{0.1f, 0.1f, 0.1f, 1.0f};
    std::vector<TZ_UIGraphicsButton*> buttons;
    for (const auto level :
         {TZ_UIGraphicsButton::graphicsLevel::Low, TZ_UIGraphicsButton::graphicsLevel::Medium,
          TZ_UIGraphicsButton::graphicsLevel::High}) {
        GameObject& object = GameObject::Create("Graphics");
        object.AddComponent<platform::Image>().SetColor(start);
        object.AddComponent<platform::Button>();
        // Inactive while the level is assigned, so the button wakes with its final level.
        object.SetActive(false);
        TZ_UIGraphicsButton& button = object.AddComponent<TZ_UIGraphicsButton>();
        button._graphicsLevel = level;
        object.SetActive(true);
        buttons.push_back(&button);
    }
    // The buttons were added in the order low, medium, high, so the index is also the expected
    // quality level.
    for (std::size_t pressed = 0; pressed < buttons.size(); ++pressed) {
        buttons[pressed]->OnClick();
        EXPECT_EQ(platform::QualitySettings::QualityLevel(), static_cast<int>(pressed));
        // The level changes within the click, but the colours are compared after a frame so that
        // each button can follow the new level.
        engine.Step(kFrame);
        for (std::size_t index = 0; index < buttons.size(); ++index) {
            EXPECT_EQ(buttons[index]->GetComponent<platform::Image>()->color(),
                      index == pressed ? TZ_UIGraphicsButton::kHighlight : start);
        }
    }
    EXPECT_EQ(changes, 0);
}

}  // namespace
}  // namespace race_testing

}  // namespace game
