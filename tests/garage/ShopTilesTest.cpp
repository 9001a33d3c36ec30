#include "garage/ShopItemButton.h"
#include "garage/TZ_MainMenuHandler.h"
#include "garage/TZ_ModApplier.h"
#include "garage/TZ_VehicleUpgrade_NeonManager.h"
#include "garage/TZ_VehicleUpgrade_SirenManager.h"
#include "garage/TZ_VehicleUpgrade_SpoilerManager.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/MainMenuScene.h"

#include "tests/support/GameSessionTest.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace garage_testing {
namespace {

using namespace game;

constexpr const char* kScreen = "TZ_ModHandler/ModCarPanel/";

TZ_ModApplier& ShownCar() {
    return *TZ_MainMenuHandler::Instance()->currentApplier;
}

const platform::MeshRenderer& PartRenderer(const char* part) {
    for (const platform::MeshRenderer* renderer :
         ShownCar().gameObject().GetComponentsInChildren<platform::MeshRenderer>(true)) {
        if (renderer->gameObject().name() == part) return *renderer;
    }
    throw std::runtime_error(std::string("no part ") + part);
}

template <typename Manager>
bool PartShown(Manager* manager, int index) {
    return manager != nullptr &&
           manager->parts().at(static_cast<std::size_t>(index))->gameObject().activeSelf();
}

// One item of each of the five cosmetic kinds: its panel, its tile, its price and whether the car on
// display shows it.
struct Item {
    const char* category;
    const char* tile;
    int price;
    std::function<bool()> onTheCar;
};

const std::vector<Item>& OneOfEachKind() {
    static const std::vector<Item> items = {
        {"PAINT", "Paint0", 3000,
         [] {
             const platform::Color paint = PartRenderer("Body").sharedMaterials().at(1)->color();
             // The first tile's red, shown as a bought colour is shown: at three quarters.
             return std::abs(paint.r - 0.85f * 0.75f) < 0.01f && paint.g < 0.05f && paint.b < 0.05f;
         }},
        {"NEON", "Neon0", 4000, [] { return PartShown(ShownCar().neonManager(), 0); }},
        {"SPOILER", "Spoiler1", 5000, [] { return PartShown(ShownCar().spoilerManager(), 1); }},
        {"SIREN", "Siren0", 6000, [] { return PartShown(ShownCar().sirenManager(), 0); }},
        {"DECALS", "Decal0", 2000,
         [] { return PartRenderer("Decal_Hood").sharedMaterial()->name() == "Decal_Stripes"; }},
    };
    return items;
}

// The customisation screen of the car on display (the free first car), reached as a player reaches it.
class ShopTilesTest : public test_support::GameSessionTest {
  protected:
    void OpenCustomisation() {
        ClaimedTodaysDailyReward();
        Open(scenes::kMainMenuScene);
        Tap("CarSelection/Customize");
    }

    void OpenPanel(const Item& item) { Tap(std::string(kScreen) + "MainCustomLayout/" + item.category); }
    static std::string TileOf(const Item& item) {
        return std::string(kScreen) + item.category + "Class/" + item.tile;
    }

    // The not-enough-money popup's text, once it is closed (with the coin shop it opens) as a player
    // closes it; "" when it did not show.
    std::string CloseNotEnoughMoney() {
        if (!Shown("InfoPopup/NotEnoughMoney")) return "";
        const std::string text = TextOf("InfoPopup/NotEnoughMoney/Description");
        Tap("InfoPopup/NotEnoughMoney/Close");
        if (Shown("InfoPopup/Shop")) Tap("InfoPopup/Shop/CloseShop");
        return text;
    }

    // Whether the tile, which checks the store again when its panel opens, shows the item as owned.
    bool OwnedOnReopening(const Item& item) {
        OpenPanel(item);
        return !Shown(TileOf(item) + "/Buy") && Find(TileOf(item)).GetComponent<ShopItemButton>()->purchased;
    }

    void SetCoins(int coins) { store().SetInt("Currency", coins); }

    // Presses each kind's tile on its face or its price strip: with no coins, then with enough.
    void BuyEachKindBy(bool onTheFace) {
        OpenCustomisation();
        for (const Item& item : OneOfEachKind()) {
            SCOPED_TRACE(item.tile);
            const auto press = [&] { onTheFace ? TapFace(TileOf(item)) : TapStrip(TileOf(item)); };
            SetCoins(0);
            OpenPanel(item);
            press();
            EXPECT_NE(CloseNotEnoughMoney(), "") << "with no coins the popup answers";
            EXPECT_FALSE(item.onTheCar());
            EXPECT_FALSE(OwnedOnReopening(item));
            EXPECT_EQ(Coins(), 0);

            SetCoins(60500);
            press();
            EXPECT_EQ(Coins(), 60500 - item.price);
            EXPECT_TRUE(item.onTheCar());
            EXPECT_TRUE(OwnedOnReopening(item));

            // Owned now: a press on the face applies it and charges nothing.
            TapFace(TileOf(item));
            EXPECT_EQ(Coins(), 60500 - item.price);
            EXPECT_TRUE(item.onTheCar());
        }
    }
};

TEST_F(ShopTilesTest, APressOnTheFaceOfATileNotOwnedGoesThroughThePurchase) {
    BuyEachKindBy(true);
}

TEST_F(ShopTilesTest, APressOnThePriceStripBuysAsBefore) {
    BuyEachKindBy(false);
}

// A spoiler and a siren bought in one session are on the car in the next; opening and closing their
// panels changes nothing, and a bought part stays bought after the player chose another.
TEST_F(ShopTilesTest, OpeningAPanelAppliesNothingAndWhatWasBoughtStaysBoughtAcrossARestart) {
    const Item& spoiler = OneOfEachKind()[2];
    const Item& siren = OneOfEachKind()[3];
    OpenCustomisation();
    SetCoins(11000);
    for (const Item* item : {&spoiler, &siren}) {
        OpenPanel(*item);
        TapFace(TileOf(*item));
        EXPECT_TRUE(item->onTheCar()) << item->tile;
    }
    EXPECT_EQ(Coins(), 0);
    Tap(std::string(kScreen) + "BackButton");

    Relaunch();
    OpenCustomisation();
    for (const Item* item : {&spoiler, &siren}) {
        SCOPED_TRACE(item->tile);
        EXPECT_TRUE(item->onTheCar()) << "shown again after the restart";
        OpenPanel(*item);
        EXPECT_TRUE(spoiler.onTheCar()) << "opening a panel takes nothing off the car";
        EXPECT_TRUE(siren.onTheCar());
        EXPECT_TRUE(OwnedOnReopening(*item));
    }
    Tap(std::string(kScreen) + "BackButton");
    EXPECT_TRUE(spoiler.onTheCar() && siren.onTheCar()) << "nor does closing the screen";

    // Another choice takes the part off; the bought part stays bought and comes back for free.
    Tap("CarSelection/Customize");
    for (const Item* item : {&spoiler, &siren}) {
        SCOPED_TRACE(item->tile);
        const std::string none =
            std::string(kScreen) + item->category + "Class/" + (item == &spoiler ? "Spoiler-1" : "Siren-1");
        OpenPanel(*item);
        TapFace(none);
        EXPECT_FALSE(item->onTheCar());
        Relaunch();
        OpenCustomisation();
        EXPECT_FALSE(item->onTheCar()) << "the choice of none is kept";
        EXPECT_TRUE(OwnedOnReopening(*item));
        TapFace(TileOf(*item));
        EXPECT_TRUE(item->onTheCar());
        EXPECT_EQ(Coins(), 0);
    }
}

}  // namespace
}  // namespace garage_testing
