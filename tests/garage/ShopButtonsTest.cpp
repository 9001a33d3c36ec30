/*
 * Presses the garage's shop buttons against a running showroom and checks the coins, the stored
 * marks, the popup text and what the button shows. The fixture creates the popup and the showroom
 * and runs a frame, so that a car is on display before any button asks about it. A button decides
 * whether its item is owned when it becomes active, so its fields are set first, and a later
 * change of car shows only after the panel is reopened. Coins, preferences and the car on display
 * are shared by the buttons of a test; most keys start with that car's name.
 */
#include "game/TZ_API.h"
#include "game/TZ_CreateAudioSource.h"
#include "garage/TZ_ModApplier.h"
#include "garage/TZ_UIInfoDisplayer.h"
#include "garage/TZ_UIModificationUpgrade.h"
#include "garage/TZ_UIModificationWheel.h"
#include "garage/TZ_UI_Color.h"
#include "garage/TZ_UI_Neon.h"
#include "garage/TZ_UI_SetDecal.h"
#include "garage/TZ_UI_Siren.h"
#include "garage/TZ_UI_Spoiler.h"
#include "garage/TZ_VehicleUpgrade_DecalManager.h"
#include "garage/TZ_VehicleUpgrade_Paint.h"
#include "garage/TZ_VehicleUpgrade_UpgradeManager.h"
#include "garage/TZ_VehicleUpgrade_WheelManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/WheelCollider.h"
#include "platform/ui/Image.h"
#include "platform/vehicle/CarController.h"

#include "ShowroomTestSupport.h"

namespace garage_testing {
namespace {

using namespace game;

// The showroom with its catalogue cars (car 0 on display), a popup, and shop buttons made on demand.
class ShopTest : public ShowroomTest {
  protected:
    ShopTest() {
        platform::GameObject& popupRoot = platform::GameObject::Create("Popup");
        popup = &popupRoot.AddComponent<TZ_UIInfoDisplayer>();
        popup->Shop = Child(popupRoot, "Shop", false);
        popup->notEnoughMoney = Child(popupRoot, "NotEnoughMoney", false);
        popup->notEnoughMoneyDescText = popup->notEnoughMoney->AddComponent<platform::Text>();
        showroom = &AddShowroom();
        // The frame puts the first car on display; Car() and Prefix() depend on it.
        engine.Step(kFrame);
        panel = &platform::GameObject::Create("Panel");
    }

    // A button of the given kind on a new object in the panel, with a buy button and a price label; the
    // panel is shown again so that it checks what it sells.
    template <typename Button>
    Button& Make(const std::function<void(Button&)>& set = {}) {
        // The object starts inactive so that the button does not check its item before its index
        // or colour, buy button and price label are in place.
        platform::GameObject& object = Child(*panel, "Item", false);
        Button& button = object.AddComponent<Button>();
        button.buyButton = Child(object, "Buy");
        button.priceText = Child(object, "Price").AddComponent<platform::Text>();
        // The setup function may be empty, and calling an empty std::function throws.
        if (set) set(button);
        object.SetActive(true);
        return button;
    }

    // Owned means three things at once: the flag is set, the buy button is hidden and the price is
    // blank. A button that updates only some of them fails.
    static bool ShownOwned(const ShopItemButton& button) {
        return button.purchased && !button.buyButton->activeSelf() && button.priceText->text().empty();
    }

    // Switching the panel off and on enables its buttons again, which makes them read the store
    // for the car now on display.
    void Reopen() {
        panel->SetActive(false);
        panel->SetActive(true);
    }

    // Looked up on each call, because the showroom replaces its current car; a reference kept
    // across a car change would point at the earlier one.
    TZ_ModApplier& Car() { return *showroom->currentApplier; }
    std::string Prefix() { return Car().gameObject().name(); }
    // Adds the difference to the balance, which may be negative: going from 5000 to 2499 adds
    // -2501.
    void SetCoins(int coins) { TZ_API::AddCurrency(coins - TZ_API::GetCurrency()); }
    std::string PopupText() const { return popup->notEnoughMoneyDescText->text(); }

    TZ_UIInfoDisplayer* popup = nullptr;
    TZ_MainMenuHandler* showroom = nullptr;
    platform::GameObject* panel = nullptr;
};

TEST_F(ShopTest, CoinsEqualToThePriceBuyAndOneCoinShortShowsTheMembersText) {
    struct Case {
        // The cases hold functions rather than buttons, so each button is created in its own pass,
        // after the earlier purchases.
        std::function<ShopItemButton&()> make;
        std::string text;
    };
    const Case cases[] = {
        {[&]() -> ShopItemButton& { return Make<TZ_UI_Color>([](auto& b) {
                                        b.color = {1, 0, 0, 1};
                                    }); },
         "You need 1 more coins to purchase this paint"},
        {[&]() -> ShopItemButton& { return Make<TZ_UI_Neon>([](auto& b) { b.index = 3; }); },
         "You have to earn 1 more coins to purchase this neon"},
        {[&]() -> ShopItemButton& { return Make<TZ_UI_SetDecal>([](auto& b) { b.index = 2; }); },
         "You have to earn 1 more coins to purchase this decal"},
        {[&]() -> ShopItemButton& { return Make<TZ_UI_Siren>([](auto& b) { b.index = 1; }); },
         "You have to earn 1 more coins to purchase this siren"},
        {[&]() -> ShopItemButton& { return Make<TZ_UI_Spoiler>([](auto& b) { b.index = 2; }); },
         "You need 1 more coins to purchase this spoiler"},
    };
    for (const Case& c : cases) {
        ShopItemButton& button = c.make();
        EXPECT_FALSE(button.purchased) << c.text;
        EXPECT_EQ(button.priceText->text(), "5000");
        EXPECT_TRUE(button.buyButton->activeSelf());
        // With a price of 5000, a balance of 4999 gives the "1 more" in the text. The second try
        // has exactly 5000, which must be enough and leave 0.
        SetCoins(4999);
        button.Buy();
        EXPECT_EQ(PopupText(), c.text);
        EXPECT_EQ(TZ_API::GetCurrency(), 4999) << "nothing taken";
        EXPECT_FALSE(button.purchased);
        SetCoins(5000);
        button.Buy();
        EXPECT_EQ(TZ_API::GetCurrency(), 0) << c.text;
        EXPECT_TRUE(ShownOwned(button)) << c.text;
    }
}

TEST_F(ShopTest, APaintIsBoughtForOneCarAndShownAtOnce) {
    TZ_UI_Color& red = Make<TZ_UI_Color>([](auto& b) { b.color = {1, 0, 0, 1}; });
    // Upgrade() applies an item without charging, so for a colour not yet owned it must leave both
    // the button and the bought mark as they were.
    red.Upgrade();
    EXPECT_FALSE(red.purchased) << "a colour the car does not own is not applied without a charge";
    EXPECT_EQ(engine.Preferences().GetInt(Prefix() + "BodyColorRGBA(1.000, 0.000, 0.000, 1.000)", 0), 0);
    SetCoins(5000);
    red.Buy();
    EXPECT_EQ(TZ_API::GetCurrency(), 0);
    EXPECT_TRUE(ShownOwned(red));
    EXPECT_EQ(engine.Preferences().GetInt(Prefix() + "BodyColorRGBA(1.000, 0.000, 0.000, 1.000)", 0), 1);
    // The bought mark is stored under the first car's name. After the switch the button looks
    // under the new name, finds no mark and shows the price again.
    showroom->PositiveCarIndex();
    Reopen();
    EXPECT_FALSE(red.purchased) << "another car shows the price";
    EXPECT_EQ(red.priceText->text(), "5000");
}

TEST_F(ShopTest, NeonsStoreTheirColourAndTheNoneNeonIsOwnedFromTheStart) {
    // Index -1 stands for no neon and needs neither coins nor a stored mark.
    TZ_UI_Neon& none = Make<TZ_UI_Neon>([](auto& b) { b.index = -1; });
    EXPECT_TRUE(ShownOwned(none));
    TZ_UI_Neon& yellow = Make<TZ_UI_Neon>([](auto& b) { b.index = 3; });
    // The button works out its key from the index, here 3, and the same key with the car's name in
    // front becomes the bought mark.
    EXPECT_EQ(yellow.key, "Neon_Yellow");
    SetCoins(5000);
    yellow.Buy();
    EXPECT_EQ(engine.Preferences().GetInt(Prefix() + "Neon_Yellow", 0), 1);
    // The fallback -9 is neither a real index nor the -1 for none, so a missing key cannot look
    // like a choice.
    EXPECT_EQ(engine.Preferences().GetInt(Prefix() + "SelectedNeon", -9), 3);
}

TEST_F(ShopTest, DecalsAndWheelsBoughtOnOneCarAreOwnedOnEveryCar) {
    TZ_UI_SetDecal& decal = Make<TZ_UI_SetDecal>([](auto& b) { b.index = 1; });
    SetCoins(5000);
    decal.Buy();
    // The bought mark carries no car name, which is what makes the decal owned on every car. The
    // placement on the hood does carry it and stays with this car.
    EXPECT_EQ(engine.Preferences().GetInt("Decal_1", 0), 1);
    EXPECT_EQ(engine.Preferences().GetInt(Prefix() + "Decal_Hood", -9), 1) << "on the selected slot";

    platform::GameObject& wheelObject = Child(*panel, "Wheel");
    platform::GameObject& priceBadge = Child(wheelObject, "PriceBadge");
    priceBadge.AddComponent<platform::Image>();
    Child(priceBadge, "Price").AddComponent<platform::Text>();
    // The label is never assigned here, yet it is read further down: the component finds it among
    // its children, so they are built before it is added.
    TZ_UIModificationWheel& wheel = wheelObject.AddComponent<TZ_UIModificationWheel>();
    wheel.wheelIndex = 2;
    // The index is set after the component was added, so a frame has to pass before the first tap.
    engine.Step(kFrame);
    SetCoins(5000);
    wheel.OnClick();
    EXPECT_EQ(engine.Preferences().GetInt("OwnedWheel2", 0), 1);
    EXPECT_EQ(TZ_API::GetCurrency(), 0);

    showroom->PositiveCarIndex();
    Reopen();
    engine.Step(kFrame);
    EXPECT_TRUE(ShownOwned(decal));
    EXPECT_EQ(wheel.priceLabel->text(), "UNLOCKED");
    // The object behind the price is hidden along with the purchase, while the label itself
    // changes to "UNLOCKED".
    EXPECT_FALSE(priceBadge.activeSelf());
}

TEST_F(ShopTest, AFreeWheelIsUnlockedFromTheFirstFrameAndABoughtOneIsFittedByTheNextTap) {
    platform::GameObject& freeObject = Child(*panel, "FreeWheel");
    Child(freeObject, "Price").AddComponent<platform::Text>();
    TZ_UIModificationWheel& free = freeObject.AddComponent<TZ_UIModificationWheel>();
    free.wheelIndex = 0;
    platform::GameObject& sportObject = Child(*panel, "SportWheel");
    Child(sportObject, "Price").AddComponent<platform::Text>();
    TZ_UIModificationWheel& sport = sportObject.AddComponent<TZ_UIModificationWheel>();
    sport.wheelIndex = 1;
    StepFrames(3);  // the showroom's random wheel is fitted one physics step after the display
    EXPECT_EQ(free.priceLabel->text(), "UNLOCKED");
    EXPECT_EQ(engine.Preferences().GetInt("OwnedWheel0", 0), 1);
    EXPECT_EQ(sport.priceLabel->text(), "2500");

    // Fixes the selection to a known value once the showroom's random wheel is in, so that a
    // change to 1 can only come from a tap.
    engine.Preferences().SetInt(Prefix() + "SelectedWheel", 0);
    SetCoins(2499);
    sport.OnClick();
    EXPECT_EQ(PopupText(), "You need 1 more coins to buy this wheel");
    SetCoins(2500);
    // A tap on a wheel that is not owned only buys it. Fitting takes another tap, unlike the
    // sirens and neons, where buying also selects.
    sport.OnClick();
    EXPECT_EQ(TZ_API::GetCurrency(), 0);
    EXPECT_EQ(engine.Preferences().GetInt(Prefix() + "SelectedWheel", -1), 0) << "buying fits nothing";
    sport.OnClick();
    EXPECT_EQ(engine.Preferences().GetInt(Prefix() + "SelectedWheel", -1), 1) << "the next tap fits it";
}

TEST_F(ShopTest, ABoughtSirenStaysOwnedAfterAnotherWasSelected) {
    TZ_UI_Siren& police = Make<TZ_UI_Siren>([](auto& b) { b.index = 0; });
    TZ_UI_Siren& amber = Make<TZ_UI_Siren>([](auto& b) { b.index = 1; });
    // Enough for two sirens at 5000 each, so the refused Upgrade() below is due to the missing
    // purchase and not to a lack of coins.
    SetCoins(10000);
    police.Buy();
    amber.Upgrade();
    EXPECT_EQ(engine.Preferences().GetInt(Prefix() + "SelectedSiren", -9), 0)
        << "not applied without a charge";
    amber.Buy();
    EXPECT_EQ(TZ_API::GetCurrency(), 0);
    EXPECT_EQ(engine.Preferences().GetInt(Prefix() + "SelectedSiren", -9), 1);
    // The bought mark is separate from the selection, so choosing amber, which changes the
    // selection to 1, leaves the mark of siren 0 in place.
    EXPECT_EQ(engine.Preferences().GetInt(Prefix() + "OwnedSiren0", 0), 1);
    Reopen();
    EXPECT_TRUE(ShownOwned(police));
    EXPECT_TRUE(ShownOwned(amber));
    // A fresh button has no purchase of its own to remember, so its state can only come from the
    // store.
    TZ_UI_Siren& policeAgain = Make<TZ_UI_Siren>([](auto& b) { b.index = 0; });
    EXPECT_TRUE(ShownOwned(policeAgain)) << "a new button reads the bought mark";
    policeAgain.OnClick();
    EXPECT_EQ(engine.Preferences().GetInt(Prefix() + "SelectedSiren", -9), 0) << "chosen again for free";
    EXPECT_EQ(TZ_API::GetCurrency(), 0);
}

TEST_F(ShopTest, ASelectionStoredByAnEarlierVersionCountsAsBought) {
    // Only the selection is stored, without a bought mark. The button must be made afterwards,
    // because it is on becoming active that it takes the selection as proof of purchase and writes
    // the mark.
    engine.Preferences().SetInt(Prefix() + "SelectedSiren", 1);
    TZ_UI_Siren& amber = Make<TZ_UI_Siren>([](auto& b) { b.index = 1; });
    EXPECT_TRUE(ShownOwned(amber));
    EXPECT_EQ(engine.Preferences().GetInt(Prefix() + "OwnedSiren1", 0), 1) << "kept when another is chosen";
}

TEST_F(ShopTest, ShowingSpoilerButtonsAppliesNothingAndTheNoneSpoilerRemovesItWhenPressed) {
    SetCoins(5000);
    TZ_UI_Spoiler& wing = Make<TZ_UI_Spoiler>([&](auto& b) {
        b.index = 2;
        // These two extra objects belong to the spoiler button and must disappear with the
        // purchase, as the buy button does.
        b.Lock = Child(b.gameObject(), "Lock");
        b.PriceLine = Child(b.gameObject(), "PriceLine");
    });
    wing.Buy();
    EXPECT_FALSE(wing.Lock->activeSelf());
    EXPECT_FALSE(wing.PriceLine->activeSelf());
    // Counts the spoiler parts that are switched on, asking for the current car at each call, so
    // the result also reveals two spoilers shown together.
    const auto shownSpoilers = [&] {
        int shown = 0;
        for (const auto& part : Car().spoilerManager()->parts())
            shown += part->gameObject().activeSelf() ? 1 : 0;
        return shown;
    };
    EXPECT_EQ(shownSpoilers(), 1);
    // Making the button and reopening the panel both enable it. Neither may apply its -1, so
    // spoiler 2 stays on until the press.
    TZ_UI_Spoiler& none = Make<TZ_UI_Spoiler>([](auto& b) { b.index = -1; });
    Reopen();
    EXPECT_EQ(engine.Preferences().GetInt(Prefix() + "SelectedSpoiler", -9), 2);
    EXPECT_EQ(shownSpoilers(), 1);
    // Pressing none stores -1 instead of deleting the key, and the car goes from one visible
    // spoiler to zero.
    none.OnClick();
    EXPECT_EQ(engine.Preferences().GetInt(Prefix() + "SelectedSpoiler", -9), -1);
    EXPECT_EQ(shownSpoilers(), 0);
    Reopen();
    EXPECT_TRUE(ShownOwned(wing));
}

TEST_F(ShopTest, AnUpgradeAtLevelFourMakesFiveAndThenReadsUpgraded) {
    // Kept inactive until the price label is assigned. No upgrade class is set, and the level that
    // changes below is the engine's.
    platform::GameObject& object = Child(*panel, "EngineUpgrade", false);
    platform::GameObject& badge = Child(object, "Badge");
    badge.AddComponent<platform::Image>();
    TZ_UIModificationUpgrade& upgrade = object.AddComponent<TZ_UIModificationUpgrade>();
    upgrade.priceLabel = Child(badge, "Price").AddComponent<platform::Text>();
    object.SetActive(true);
    engine.Preferences().SetInt(Prefix() + "EngineLevel", 4);
    showroom->SpawnCar();  // the stored level is read at the display
    StepFrames(2);
    EXPECT_EQ(upgrade.priceLabel->text(), "2500");

    SetCoins(2499);
    // The two ways to buy differ when coins are short: OnClick() stays silent, while BuyUpgrade()
    // opens the popup with 2500 - 2499 = 1 coin missing.
    upgrade.OnClick();
    EXPECT_FALSE(popup->notEnoughMoney->activeSelf()) << "a click with too few coins does nothing visible";
    upgrade.BuyUpgrade();
    EXPECT_EQ(PopupText(), "You need 1 more coins to purchase this upgrade");

    SetCoins(2500);
    upgrade.OnClick();
    EXPECT_EQ(engine.Preferences().GetInt(Prefix() + "EngineLevel", 0), 5);
    EXPECT_EQ(TZ_API::GetCurrency(), 0);
    StepFrames(2);  // the manager mirrors the level one frame later
    EXPECT_EQ(upgrade.priceLabel->text(), "UPGRADED");
    EXPECT_FALSE(badge.activeSelf());
    // The balance is filled up again so that a wrong charge at level 5 would show as a drop to 0.
    SetCoins(2500);
    upgrade.BuyUpgrade();
    EXPECT_EQ(TZ_API::GetCurrency(), 2500) << "at the top nothing is charged";
}

TEST_F(ShopTest, NitroIsBoughtOnce) {
    platform::GameObject& object = Child(*panel, "Nitro");
    TZ_UIModificationUpgrade& nitro = object.AddComponent<TZ_UIModificationUpgrade>();
    // The class is chosen before the first frame, so the component's first update already treats
    // it as nitro, which is either bought or not, without levels.
    nitro.upgradeClass = TZ_UIModificationUpgrade::UpgradeClass::NOS;
    nitro.priceLabel = object.AddComponent<platform::Text>();
    engine.Step(kFrame);
    SetCoins(5000);
    nitro.OnClick();
    StepFrames(2);
    EXPECT_EQ(engine.Preferences().GetInt(Prefix() + "NOS", 0), 1);
    EXPECT_TRUE(nitro.fullyUpgraded);
    // The 5000 coins would cover two purchases at 2500. A balance of 2500 after the second click
    // shows that only the first was charged.
    nitro.OnClick();
    EXPECT_EQ(TZ_API::GetCurrency(), 2500);
}

TEST_F(ShopTest, APurchasePlaysItsSound) {
    TZ_UI_Color& paint = Make<TZ_UI_Color>([](auto& b) {
        b.color = {0, 0, 1, 1};
        b.purchaseSound = std::make_shared<platform::AudioClip>("buy", 0.5f);
    });
    SetCoins(5000);
    paint.Buy();
    // The sound source is created under the button, inside a container with a fixed name. The
    // assertions stop the test before a null pointer is followed.
    const platform::Transform* sources = paint.transform().Find(TZ_CreateAudioSource::kContainerName);
    ASSERT_NE(sources, nullptr);
    const platform::AudioSource* sound =
        sources->gameObject().GetComponentInChildren<platform::AudioSource>();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->clip->name(), "buy");
    // A looping source would repeat the purchase sound without end.
    EXPECT_FALSE(sound->loop);
}

}  // namespace
}  // namespace garage_testing
