/*
 * Puts preference values outside their allowed range into the store, takes the game through the
 * screens that read them, and checks that it falls back to a default and warns once. Each row of
 * the case table pairs a stored value with a route through the game, the exact warning expected
 * and a check on the game afterwards. The value must be stored before the route opens its first
 * scene, and the log is read before the check runs. The bad value itself must survive in the
 * store, except for the one-off switch that is cleared when used. A separate test covers two cars
 * with the same bad choice over several garage visits.
 */
#include "garage/TZ_MainMenuHandler.h"
#include "garage/TZ_ModApplier.h"
#include "garage/TZ_VehicleUpgrade_DecalManager.h"
#include "garage/TZ_VehicleUpgrade_NeonManager.h"
#include "garage/TZ_VehicleUpgrade_SirenManager.h"
#include "garage/TZ_VehicleUpgrade_SpoilerManager.h"
#include "garage/TZ_VehicleUpgrade_UpgradeManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/PreferenceCodec.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "race/TZ_UIGameOverPanel.h"
#include "rewards/InAppBonusesController.h"
#include "scenes/RaceScene.h"

#include "AdSceneTest.h"

#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

namespace scenes::ad_testing {
namespace {

using Stored = std::variant<int, float>;

// Where the player meets the stored value: each reaches its readers more than once (a scene opened
// twice, a car shown again, a frame that reads it every time).
enum class Visit { Race, RaceToTheResults, MainMenu, Garage, Options, BackFromTheBackground };

// One row of the table. The key is the full preference name, with the car's prefix where there is
// one, because the warning is looked up by it.
struct Case {
    const char* name;
    std::string key;
    // The type of the literal matters: 2 is stored with SetInt and 1.5f with SetFloat, so a row
    // must use the type under which the game reads the key.
    Stored value;
    Visit visit;
    const char* warning;          // the one line of the session that names it
    // Called after the route has ended, with its last scene still open. An empty one leaves the
    // row to the warning and, where that is checked, the kept value.
    std::function<void()> check;  // the game took the default
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

constexpr float kInfinity = std::numeric_limits<float>::infinity();
const std::string kCar = "Aurex(Clone)";  // car 0's instance, which carries the per-car keys

// Throws when there is no showroom, since a GoogleTest ASSERT cannot be used in a function that
// returns a value. The exception then fails the test that called it.
game::TZ_MainMenuHandler& Showroom() {
    game::TZ_MainMenuHandler* handler = game::TZ_MainMenuHandler::Instance();
    if (handler == nullptr) throw std::runtime_error("no showroom");
    return *handler;
}

// Looks at createdCars[0] whatever car is on display, so the name holds only while the garage
// shows car 0. The Garage route ends there.
template <typename Manager>
Manager& OnTheCarShown() {
    Manager* manager = Showroom().createdCars[0]->GetComponentInChildren<Manager>();
    if (manager == nullptr) throw std::runtime_error("a manager is missing on the car");
    return *manager;
}

// Counts the parts whose own active flag is set, each adding 1, and skips empty slots. A result of
// 0 is what the default of -1, no part chosen, must give.
template <typename Part>
int PartsShown() {
    int shown = 0;
    for (const auto& part : OnTheCarShown<Part>().parts()) shown += part && part->gameObject().activeSelf();
    return shown;
}

// A name that is not found reads as off, so an expected true also proves that the toggle is there.
bool ToggleOn(const char* name) {
    const platform::GameObject* object = platform::GameObject::Find(name);
    return object != nullptr && object->GetComponent<platform::Toggle>()->isOn();
}

// Stored before the visit in the paint case and compared with the store afterwards.
const platform::Color kStoredPaint{0.1f, 0.2f, 0.3f, 1.0f};

// Many values lie one step past an end of the range, such as 6 for 0 to 5 or 3 for -1 to 2, where
// an off-by-one check would let them through. The default at the end of each warning is what the
// row's check looks for. For car parts and decals -1 is inside the range and means none.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"ModeNoneOfTheFour", "SelectedModeIndex", 99, Visit::Race,
         "Stored \"SelectedModeIndex\" is 99, outside 0 to 3; using 0",
         [] { EXPECT_EQ(game::TZ_GamePlayHandler::Instance()->mode, game::Mode::OneWay); }},
        {"ModeBelowTheFour", "SelectedModeIndex", -1, Visit::Race,
         "Stored \"SelectedModeIndex\" is -1, outside 0 to 3; using 0",
         [] { EXPECT_EQ(game::TZ_GamePlayHandler::Instance()->mode, game::Mode::OneWay); }},
        {"CarOutsideTheCatalogue", "SelectedPlayerCarIndex", 6, Visit::Race,
         "Stored \"SelectedPlayerCarIndex\" is 6, outside 0 to 5; using 0",
         [] { EXPECT_EQ(game::TZ_GamePlayHandler::Instance()->player->gameObject().name(), kCar); }},
        {"MasterVolumeInfinite", "MasterVolume", kInfinity, Visit::Race,
         "Stored \"MasterVolume\" is inf, outside 0 to 1; using 1",
         [] { EXPECT_EQ(platform::AudioListener::Volume(), 1.0f); }},
        {"MasterVolumeNotANumber", "MasterVolume", std::nanf(""), Visit::MainMenu,
         "Stored \"MasterVolume\" is nan, outside 0 to 1; using 1",
         [] { EXPECT_EQ(platform::AudioListener::Volume(), 1.0f); }},
        {"MasterVolumeAboveOne", "MasterVolume", 1.5f, Visit::Options,
         "Stored \"MasterVolume\" is 1.5, outside 0 to 1; using 1",
         [] {
             // Both the volume in force and the slider that displays it must have taken the
             // default.
             EXPECT_EQ(platform::AudioListener::Volume(), 1.0f);
             EXPECT_EQ(platform::GameObject::Find("MasterVolume")
                           ->GetComponentInChildren<platform::Slider>()
                           ->value(),
                       1.0f);
         }},
        {"MusicVolumeInRaceAndMenu", "MusicVolume", -0.5f, Visit::MainMenu,
         "Stored \"MusicVolume\" is -0.5, outside 0 to 1; using 0.35",
         [] { EXPECT_EQ(Showroom().mainMenuSoundtrack->volume, 0.35f); }},
        {"DrawDistanceBelowOne", "DrawDistance", -5, Visit::Race,
         "Stored \"DrawDistance\" is -5, outside 1 to 100000; using 300",
         [] { EXPECT_EQ(platform::Camera::Main()->farClipPlane, 300.0f); }},
        {"ControllerTypeNoneOfTheFour", "ControllerType", 9, Visit::Options,
         "Stored \"ControllerType\" is 9, outside 0 to 3; using 0",
         [] { EXPECT_TRUE(ToggleOn("Touchscreen")); }},
        {"AntiAliasingSwitch", "AntiAliasing", 2, Visit::Options,
         "Stored \"AntiAliasing\" is 2, outside 0 to 1; using 1",
         [] { EXPECT_TRUE(ToggleOn("AntiAliasing")); }},
        {"ShadowsSwitch", "Shadows", -1, Visit::Options, "Stored \"Shadows\" is -1, outside 0 to 1; using 0",
         [] { EXPECT_FALSE(ToggleOn("Shadows")); }},
        {"TestDriveSwitch", "TestDriveActive", 3, Visit::RaceToTheResults,
         "Stored \"TestDriveActive\" is 3, outside 0 to 1; using 0",
         [] {
             // An active restart button is taken as the sign that the switch was read as 0, no
             // test drive.
             EXPECT_TRUE(platform::FindObjectOfType<game::TZ_UIGameOverPanel>()->restartButton->activeSelf());
         }},
        {"EngineLevelAboveFive", kCar + "EngineLevel", 7, Visit::Garage,
         "Stored \"Aurex(Clone)EngineLevel\" is 7, outside 0 to 5; using 0",
         [] { EXPECT_EQ(OnTheCarShown<game::TZ_VehicleUpgrade_UpgradeManager>().engineLevel, 0); }},
        {"SpeedLevelBelowZero", kCar + "SpeedLevel", -2, Visit::Garage,
         "Stored \"Aurex(Clone)SpeedLevel\" is -2, outside 0 to 5; using 0",
         [] { EXPECT_EQ(OnTheCarShown<game::TZ_VehicleUpgrade_UpgradeManager>().speedLevel, 0); }},
        {"SpoilerOutsideTheCarsThree", kCar + "SelectedSpoiler", 3, Visit::Garage,
         "Stored \"Aurex(Clone)SelectedSpoiler\" is 3, outside -1 to 2; using -1",
         [] { EXPECT_EQ(PartsShown<game::TZ_VehicleUpgrade_SpoilerManager>(), 0); }},
        {"NeonOutsideTheCarsSix", kCar + "SelectedNeon", 6, Visit::Garage,
         "Stored \"Aurex(Clone)SelectedNeon\" is 6, outside -1 to 5; using -1",
         [] { EXPECT_EQ(PartsShown<game::TZ_VehicleUpgrade_NeonManager>(), 0); }},
        {"SirenOutsideTheCarsTwo", kCar + "SelectedSiren", -7, Visit::Garage,
         "Stored \"Aurex(Clone)SelectedSiren\" is -7, outside -1 to 1; using -1",
         [] { EXPECT_EQ(PartsShown<game::TZ_VehicleUpgrade_SirenManager>(), 0); }},
        {"DecalOutsideTheFour", kCar + "Decal_Hood", 4, Visit::Garage,
         "Stored \"Aurex(Clone)Decal_Hood\" is 4, outside -1 to 3; using -1",
         [] {
             // The default of -1 means no decal, which the car shows by wearing the manager's null
             // material on its hood.
             const auto& decals = OnTheCarShown<game::TZ_VehicleUpgrade_DecalManager>();
             const platform::GameObject* hood = platform::GameObject::Find("Decal_Hood");
             EXPECT_EQ(hood->GetComponentInChildren<platform::MeshRenderer>()->sharedMaterial(),
                       decals.nullMaterial);
         }},
        {"PaintFlagKeepsTheStoredColour", kCar + "BodyColor_isSet", 2, Visit::Garage,
         "Stored \"Aurex(Clone)BodyColor_isSet\" is 2, outside 0 to 1; using 1",
         [] {
             // This flag falls back to 1, not 0, so a 2 still counts as a colour being set. The
             // colour is read from the store rather than from the car, to show that nothing wrote
             // over it.
             EXPECT_EQ(platform::PreferenceCodec::GetColor(platform::Preferences(), kCar + "BodyColor", {}),
                       kStoredPaint)
                 << "not painted over";
         }},
        {"RemoveAdsSwitch", "RemoveAds", 2, Visit::MainMenu,
         "Stored \"RemoveAds\" is 2, outside 0 to 1; using 0",
         [] {
             EXPECT_TRUE(platform::FindObjectOfType<game::InAppBonusesController>(true)
                             ->RemoveAdsButton->activeSelf())
                 << "the removal is still offered";
         }},
        {"ReturnAdSuppressionSwitch", "SuppressAppResumeAd", 5, Visit::BackFromTheBackground,
         "Stored \"SuppressAppResumeAd\" is 5, outside 0 to 1; using 0", [] {}},
        {"LifetimeArrowPressesNegative", "CarSelection_ArrowClicks_Lifetime", -5, Visit::MainMenu,
         "Stored \"CarSelection_ArrowClicks_Lifetime\" is -5, outside 0 to 1000000000; using 0", [] {}},
        {"LifetimeArrowPressesAtTheLimit", "CarSelection_ArrowClicks_Lifetime",
         std::numeric_limits<int>::max(), Visit::MainMenu,
         "Stored \"CarSelection_ArrowClicks_Lifetime\" is 2147483647, outside 0 to 1000000000; using 0",
         [] {}},
    };
    return cases;
}

class StoredValuesTest : public AdSceneTest, public ::testing::WithParamInterface<Case> {
  protected:
    void Store(const Case& c) {
        platform::PreferenceStore& store = engine.Preferences();
        if (const int* whole = std::get_if<int>(&c.value)) {
            store.SetInt(c.key, *whole);
        } else {
            store.SetFloat(c.key, std::get<float>(c.value));
        }
    }

    // Most routes open their scene twice or repeat the trip on purpose: after a single read, a
    // warning that came back at each read would go unnoticed.
    void Reach(Visit visit) {
        switch (visit) {
            case Visit::Race:
                for (int open = 0; open < 2; ++open) {
                    Open(kDayRaceScene);
                    StepSeconds(6.0);  // the countdown and the volume's fade-in, read every frame
                }
                return;
            case Visit::RaceToTheResults:
                Open(kDayRaceScene);
                StepSeconds(5.0);
                CrashThePlayer();
                // The results come up behind the crash screen in this time, and the check needs
                // their restart button.
                StepSeconds(2.0);
                return;
            case Visit::MainMenu:
                // The race comes first so that a value read in both scenes, such as the music
                // volume, is met in both and still warned about once.
                Open(kDayRaceScene);
                OpenMainMenu();
                OpenMainMenu();
                return;
            case Visit::Garage:
                OpenMainMenu();
                // The catalogue has six cars, so the presses go from car 0 through 1, 2, 3, 4 and
                // 5 and back to 0, which displays car 0 a second time.
                for (int press = 0; press < 6; ++press) Tap("NextCar");  // round the catalogue to car 0
                OpenMainMenu();
                StepFrames(2);
                return;
            case Visit::Options:
                // The second round leaves the options open, where the checks find their toggles
                // and slider.
                for (int open = 0; open < 2; ++open) {
                    OpenMainMenu();
                    Tap("OptionsButton");
                }
                return;
            case Visit::BackFromTheBackground:
                OpenMainMenu();
                for (int trip = 0; trip < 2; ++trip) {
                    engine.SetPresence(platform::ApplicationPresence::Background);
                    engine.SetPresence(platform::ApplicationPresence::Focused, 60.0);
                    StepSeconds(1.0);
                }
                return;
        }
    }
};

TEST_P(StoredValuesTest, AValueOutsideItsRangeIsToldOnceAndTheDefaultIsUsed) {
    const Case& c = GetParam();
    // The paint flag only says that a colour is stored, so this row needs a colour beside it for
    // the game to keep.
    if (c.key == kCar + "BodyColor_isSet")
        platform::PreferenceCodec::SetColor(engine.Preferences(), kCar + "BodyColor", kStoredPaint);
    Store(c);
    Reach(c.visit);

    int told = 0;
    // The quotes around the key make the match exact: without them, a search for a short key would
    // also find a longer one that contains it. Warnings about other keys are passed over.
    for (const platform::LogEntry& entry : log.Entries()) {
        if (entry.level == platform::LogLevel::Warning &&
            entry.text.find("\"" + c.key + "\"") != std::string::npos) {
            EXPECT_EQ(entry.text, c.warning);
            ++told;
        }
    }
    // None would mean the default was used silently, two that the warning was repeated. Counting
    // comes before the check, so a read made by the check cannot change the number.
    EXPECT_EQ(told, 1) << "one warning in the session";
    c.check();
    if (c.visit != Visit::BackFromTheBackground) {  // the suppression is a one-off, cleared when used
        const platform::PreferenceStore& store = engine.Preferences();
        // The default is used but not written back. No row stores 0, so the fallback of 0 given
        // here cannot hide a key that has been lost.
        if (const int* whole = std::get_if<int>(&c.value)) {
            EXPECT_EQ(store.GetInt(c.key, 0), *whole) << "the stored value is kept";
        } else {
            const float kept = store.GetFloat(c.key, 0.0f);
            const float stored = std::get<float>(c.value);
            // NaN is not equal to itself, so that row needs the second test, while infinity passes
            // the first.
            EXPECT_TRUE(kept == stored || (std::isnan(kept) && std::isnan(stored)))
                << "the stored value is kept";
        }
    }
}

using StoredChoiceTest = AdSceneTest;

// The two keys differ only in the car's prefix, so a warning remembered by setting alone would be
// given for one car and missed for the other. Three visits of six presses bring both cars up
// repeatedly, yet the whole list of warnings must hold one line for each, in this order.
TEST_F(StoredChoiceTest, AChoiceOutsideItsListIsToldOncePerCarAndSessionNotAtEveryDisplay) {
    for (const char* car : {"Aurex(Clone)", "Volkan(Clone)"})
        engine.Preferences().SetInt(std::string(car) + "SelectedSpoiler", 9);
    for (int visit = 0; visit < 3; ++visit) {
        OpenMainMenu();
        for (int press = 0; press < 6; ++press) Tap("NextCar");  // every car shown, back at car 0
    }
    EXPECT_EQ(log.Lines(platform::LogLevel::Warning),
              (std::vector<std::string>{
                  "Stored \"Aurex(Clone)SelectedSpoiler\" is 9, outside -1 to 2; using -1",
                  "Stored \"Volkan(Clone)SelectedSpoiler\" is 9, outside -1 to 2; using -1"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, StoredValuesTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& param) {
                             // The row's name becomes the last part of the test's name, so it must
                             // be unique and made of letters, digits and underscores only.
                             return std::string(param.param.name);
                         });

}  // namespace
}  // namespace scenes::ad_testing
