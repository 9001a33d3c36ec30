/*
 * Runs the garage showroom on hand-made scene objects: a test opens a showroom, calls the methods
 * its buttons would call, and reads back panels, labels, stored values and log lines. Open builds
 * the whole object tree while it is inactive, wakes it and runs one frame; Owned, PriceLabel and
 * ActiveCars then read the outcome from the scene objects. Whatever the showroom is to start from,
 * such as a stored car index, has to be written before Open. Preferences belong to the engine and
 * not to the showroom, so they carry over when a test opens a second one.
 */
#include "game/TZ_API.h"
#include "game/TZ_PlayerCars.h"
#include "garage/TZ_UIInfoDisplayer.h"
#include "platform/audio/AudioListener.h"
#include "platform/engine/Application.h"
#include "platform/engine/FrameClock.h"
#include "scenes/RaceScene.h"

#include "ShowroomTestSupport.h"

namespace garage_testing {
namespace {

using namespace game;

// A showroom with its panels, buttons and labels, and the popup, as hand-made scene objects.
class TZ_MainMenuHandlerTest : public ShowroomTest {
  protected:
    // The root stays inactive while the fields are filled in, because the handler would otherwise
    // wake without its spawn point, panels and labels. The panels begin in the opposite state to
    // the one a first start must show: car selection is off and the others are on, so a test that
    // finds them swapped knows the handler did it.
    TZ_MainMenuHandler& Open() {
        platform::GameObject& root = platform::GameObject::Create("TZ_MainMenu Handler");
        root.SetActive(false);
        TZ_MainMenuHandler& handler = root.AddComponent<TZ_MainMenuHandler>();
        handler.carSpawnLocation = Child(root, "Spawn").transform();
        // A spawn point away from the origin lets the browsing test tell a car put back here from
        // one that merely sits at zero.
        handler.carSpawnLocation->SetPosition({1.0f, 2.0f, 3.0f});
        handler.optionsMenu = Child(root, "Options");
        handler.carSelectionMenu = Child(root, "CarSelection", false);
        handler.modsSelectionMenu = Child(root, "Modes");
        handler.sceneSelectionMenu = Child(root, "Scenes");
        handler.creditsMenu = Child(root, "Credits");
        handler.loadingScreen = Child(root, "Loading");
        handler.loadingBar = handler.loadingScreen->AddComponent<platform::Slider>();
        handler.currency = Child(root, "Coins").AddComponent<platform::Text>();
        handler.buyCarButton = Child(root, "Buy");
        // The price label has no field in the handler; it hangs under the buy button, and
        // PriceLabel looks for it there.
        Child(*handler.buyCarButton, "Price").AddComponent<platform::Text>();
        handler.buyRealMoneyCarButton = Child(root, "BuyRealMoney");
        handler.selectCarButton = Child(root, "Select");
        handler.customizeCarButton = Child(root, "Customize");
        handler.modCarPanel = Child(root, "ModCar");
        handler.vehicleNameText = Child(root, "Name").AddComponent<platform::Text>();
        handler.bestScoreOneWay = Child(root, "Best0").AddComponent<platform::Text>();
        handler.bestScoreTwoWay = Child(root, "Best1").AddComponent<platform::Text>();
        handler.bestScoreTimeLeft = Child(root, "Best2").AddComponent<platform::Text>();
        handler.bestScoreBomb = Child(root, "Best3").AddComponent<platform::Text>();
        handler.defaultRaceScene = scenes::kDayRaceScene;

        platform::GameObject& popupRoot = Child(root, "Popup");
        popup = &popupRoot.AddComponent<TZ_UIInfoDisplayer>();
        popup->Shop = Child(popupRoot, "Shop", false);
        popup->notEnoughMoney = Child(popupRoot, "NotEnoughMoney", false);
        popup->notEnoughMoneyDescText = popup->notEnoughMoney->AddComponent<platform::Text>();
        // Waking the root starts the handler and the popup with their fields set, and the one
        // frame lets startup work finish before a test reads anything.
        root.SetActive(true);
        engine.Step(kFrame);
        return handler;
    }

    // An owned car offers select and customize and hides both ways to buy. All four buttons are
    // checked, so a half-switched set does not count as owned.
    static bool Owned(const TZ_MainMenuHandler& handler) {
        return handler.selectCarButton->activeSelf() && handler.customizeCarButton->activeSelf() &&
               !handler.buyCarButton->activeSelf() && !handler.buyRealMoneyCarButton->activeSelf();
    }
    // The label is also read while the buy button is hidden, as after a first start, so the search
    // passes true to take in inactive objects.
    static std::string PriceLabel(const TZ_MainMenuHandler& handler) {
        return handler.buyCarButton->GetComponentInChildren<platform::Text>(true)->text();
    }
    // Collects the index of every car that is switched on and does not stop at the first, so a
    // comparison with {0} also proves that no second car was left visible.
    static std::vector<int> ActiveCars(const TZ_MainMenuHandler& handler) {
        std::vector<int> shown;
        for (std::size_t index = 0; index < handler.createdCars.size(); ++index) {
            if (handler.createdCars[index]->activeSelf()) shown.push_back(static_cast<int>(index));
        }
        return shown;
    }

    TZ_UIInfoDisplayer* popup = nullptr;
};

TEST_F(TZ_MainMenuHandlerTest, AFirstStartShowsCarZeroOwnedAndTheCarSelectionPanel) {
    // Time is stopped and sound paused before opening, so the checks below pass only if the
    // handler resets both itself.
    platform::Time::SetTimeScale(0.0f);
    platform::AudioListener::SetPaused(true);
    engine.Preferences().SetFloat("MasterVolume", 0.6f);
    TZ_MainMenuHandler& handler = Open();
    EXPECT_EQ(platform::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(platform::AudioListener::Paused());
    EXPECT_EQ(platform::AudioListener::Volume(), 0.6f);
    EXPECT_EQ(platform::Application::TargetFrameRate(), 60);
    EXPECT_EQ(handler.carIndex, 0);
    EXPECT_EQ(handler.createdCars.size(), TZ_PlayerCars::Instance()->cars.size());
    EXPECT_EQ(ActiveCars(handler), std::vector<int>{0});
    EXPECT_TRUE(Owned(handler)) << "the free starter car";
    EXPECT_TRUE(TZ_API::OwnedVehicle(0)) << "stored as owned for good";
    EXPECT_EQ(PriceLabel(handler), "");
    EXPECT_EQ(handler.vehicleNameText->text(), "Aurex Coupe");
    EXPECT_TRUE(handler.carSelectionMenu->activeSelf());
    for (const auto* panel : {&handler.optionsMenu, &handler.modsSelectionMenu, &handler.sceneSelectionMenu,
                              &handler.creditsMenu, &handler.loadingScreen}) {
        EXPECT_FALSE((*panel)->activeSelf());
    }
    EXPECT_EQ(handler.createdCars[3]->name(), "Korvane(Clone)") << "the per-car key prefix";
}

TEST_F(TZ_MainMenuHandlerTest, AStoredCarIndexOutsideTheCatalogueShowsCarZeroWithAWarning) {
    // The catalogue holds cars 0 to 5, so -1 and 6 are the nearest values outside it at either
    // end, and the last value is far outside.
    for (const int stored : {-1, 6, 1'000'000}) {
        engine.Preferences().SetInt("SelectedPlayerCarIndex", stored);
        TZ_MainMenuHandler& handler = Open();
        EXPECT_EQ(handler.carIndex, 0) << stored;
        EXPECT_EQ(ActiveCars(handler), std::vector<int>{0});
        EXPECT_TRUE(log.Contains(
            platform::LogLevel::Warning,
            "Stored \"SelectedPlayerCarIndex\" is " + std::to_string(stored) + ", outside 0 to 5; using 0"));
        // The cars are destroyed one by one in addition to the handler's object. The handler is
        // still read after its own Destroy call, so the loop has to come before the step, which
        // completes the removal before the next round opens another showroom.
        platform::Destroy(handler.gameObject());
        for (const auto& car : handler.createdCars) platform::Destroy(*car);
        engine.Step(kFrame);
    }
}

TEST_F(TZ_MainMenuHandlerTest, BrowsingWrapsAndPutsHiddenCarsBackAtTheSpawnPoint) {
    engine.Preferences().SetInt("SelectedPlayerCarIndex", 5);
    TZ_MainMenuHandler& handler = Open();
    EXPECT_FALSE(Owned(handler));
    EXPECT_EQ(PriceLabel(handler), "120000");
    EXPECT_FALSE(handler.modCarPanel->activeSelf());
    // Moving the displayed car away first gives the handler something to undo: once hidden, car 5
    // must be back at (1, 2, 3) and not at x = 50.
    handler.createdCars[5]->transform().SetPosition({50.0f, 0.0f, 0.0f});
    handler.PositiveCarIndex();
    EXPECT_EQ(handler.carIndex, 0);
    EXPECT_EQ(ActiveCars(handler), std::vector<int>{0});
    EXPECT_EQ(handler.createdCars[5]->transform().position(), (platform::Vec3{1.0f, 2.0f, 3.0f}));
    // One step back from 0 wraps to 5, the mirror of the step from 5 to 0 above; the next step
    // back gives 4 without wrapping.
    handler.NegativeCarIndex();
    EXPECT_EQ(handler.carIndex, 5);
    handler.NegativeCarIndex();
    EXPECT_EQ(handler.carIndex, 4);
    EXPECT_EQ(handler.vehicleNameText->text(), "Pelion Hyper");
}

TEST_F(TZ_MainMenuHandlerTest, BuyingWithExactlyThePriceTakesTheCoinsStoresTheCarAndShowsItOwned) {
    TZ_MainMenuHandler& handler = Open();
    handler.PositiveCarIndex();  // car 1: 15000
    // The balance equals the price, so this is the lowest balance at which the purchase must go
    // through, and it leaves 0.
    TZ_API::AddCurrency(15000);
    handler.BuyCar();
    EXPECT_EQ(TZ_API::GetCurrency(), 0);
    EXPECT_TRUE(TZ_API::OwnedVehicle(1));
    EXPECT_TRUE(Owned(handler));
    handler.BuyCar();
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "Car is already owned!"));
    EXPECT_EQ(TZ_API::GetCurrency(), 0);
}

TEST_F(TZ_MainMenuHandlerTest, OneCoinShortShowsThePopupAndChangesNothing) {
    TZ_MainMenuHandler& handler = Open();
    handler.PositiveCarIndex();
    // 14999 against a price of 15000 leaves 1 coin to earn, the figure the popup must name.
    TZ_API::AddCurrency(14999);
    handler.BuyCar();
    EXPECT_TRUE(popup->notEnoughMoney->activeSelf());
    EXPECT_TRUE(popup->Shop->activeSelf());
    EXPECT_EQ(popup->notEnoughMoneyDescText->text(), "You have to earn 1 more coins to buy this car");
    EXPECT_EQ(TZ_API::GetCurrency(), 14999);
    EXPECT_FALSE(TZ_API::OwnedVehicle(1));
    EXPECT_FALSE(Owned(handler));
}

TEST_F(TZ_MainMenuHandlerTest, TheModePanelShowsTheBestScoresAndTheCoinLabelFollowsTheBalance) {
    TZ_MainMenuHandler& handler = Open();
    // The score labels are read straight after this call with no frame in between, so opening the
    // panel must itself fill them. It is opened again once scores are saved, to pick up the new
    // values.
    handler.EnableMenu(handler.modsSelectionMenu);
    EXPECT_EQ(handler.bestScoreOneWay->text(), "BEST SCORE\n0");
    EXPECT_EQ(handler.bestScoreBomb->text(), "BEST SCORE\n0");
    TZ_API::SaveHighScores({120, 3400, 56, 7});
    handler.EnableMenu(handler.modsSelectionMenu);
    EXPECT_EQ(handler.bestScoreOneWay->text(), "BEST SCORE\n120");
    EXPECT_EQ(handler.bestScoreTwoWay->text(), "BEST SCORE\n3400");
    EXPECT_EQ(handler.bestScoreTimeLeft->text(), "BEST SCORE\n56");
    EXPECT_EQ(handler.bestScoreBomb->text(), "BEST SCORE\n7");
    EXPECT_FALSE(handler.carSelectionMenu->activeSelf());
    TZ_API::AddCurrency(1234567);
    // The coin label, unlike the scores, is read after a frame has run.
    engine.Step(kFrame);
    EXPECT_EQ(handler.currency->text(), "1234567");
}

TEST_F(TZ_MainMenuHandlerTest, StartingStoresTheChoicesAndOpensTheRaceOnceTheBarIsFull) {
    TZ_MainMenuHandler& handler = Open();
    // Car 2 is made owned and reached with two forward steps from 0, but no select press confirms
    // it, so StartRace has to store the index itself.
    TZ_API::UnlockVehice(2);
    handler.PositiveCarIndex();
    handler.PositiveCarIndex();
    handler.SelectMode(3);
    // The night scene differs from the default set in Open, so reaching it proves that the choice
    // was used and not the fallback.
    handler.SelectScene(scenes::kNightRaceScene);
    handler.StartRace();
    EXPECT_EQ(engine.Preferences().GetInt("SelectedPlayerCarIndex", -1), 2) << "even without a select press";
    EXPECT_EQ(engine.Preferences().GetInt("SelectedModeIndex", -1), 3);
    EXPECT_TRUE(handler.loadingScreen->activeSelf());
    std::vector<float> bar;
    // The loop works from its own reference to the bar, since the showroom may go away with its
    // scene during a step. The reference is tested before each read, and the handler is not
    // touched again.
    const platform::Ref<platform::Slider> loadingBar = handler.loadingBar;
    // Ten frames are the ceiling, so a load that never finishes fails the scene check below
    // instead of hanging the test.
    for (int frame = 0; frame < 10 && engine.Scenes().ActiveScene().name != scenes::kNightRaceScene;
         ++frame) {
        engine.Step(kFrame);
        if (loadingBar) bar.push_back(loadingBar->value());
    }
    EXPECT_EQ(engine.Scenes().ActiveScene().name, scenes::kNightRaceScene);
    ASSERT_FALSE(bar.empty());
    EXPECT_EQ(bar.back(), 1.0f) << "the bar was full before the race opened";
    EXPECT_TRUE(std::is_sorted(bar.begin(), bar.end()));
}

TEST_F(TZ_MainMenuHandlerTest, AnEmptyOrUnknownSceneStartsTheDefaultRaceWithAWarning) {
    for (const char* stored : {"", "NoSuchScene"}) {
        engine.Preferences().SetString("SelectedScene", stored);
        TZ_MainMenuHandler& handler = Open();
        handler.StartRace();
        StepFrames(6);
        EXPECT_EQ(engine.Scenes().ActiveScene().name, scenes::kDayRaceScene) << stored;
        // The warning quotes the stored name, so the second round cannot pass on the line logged
        // by the first.
        EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, std::string("no race scene '") + stored + "'"));
        engine.Scenes().LoadScene(1);
        engine.Step(kFrame);
    }
}

TEST_F(TZ_MainMenuHandlerTest, WithoutAnySceneToStartTheSceneChoiceComesBack) {
    TZ_MainMenuHandler& handler = Open();
    handler.defaultRaceScene = "";
    // No frame is stepped before the checks, so StartRace must itself hide the loading screen and
    // bring the scene panel back.
    handler.StartRace();
    EXPECT_FALSE(handler.loadingScreen->activeSelf());
    EXPECT_TRUE(handler.sceneSelectionMenu->activeSelf());
}

}  // namespace
}  // namespace garage_testing
