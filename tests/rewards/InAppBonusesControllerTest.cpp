/*
 * Checks that the store screen grants coins or ad removal when the store confirms a purchase and
 * not when a button is pressed. Tests choose the sandbox store's answer first, then press: Hold
 * keeps a purchase open until Confirm is called, while the other answers arrive after a delay.
 * Grants are read back from the currency, the RemoveAds preference and the ad objects. Saving is
 * checked twice, by looking for pending changes and by killing a process straight after a grant.
 */
#include "ads/BannerController.h"
#include "game/TZ_API.h"
#include "platform/store/InAppStore.h"
#include "platform/store/PreferenceStore.h"
#include "rewards/InAppBonusesController.h"

#include "../ads/AdsTestSupport.h"

#include <csignal>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace game::testing {
namespace {

using Controller = InAppBonusesController;
using platform::PurchaseAnswer;

// The store screen as a scene places it, over the sandbox store.
class InAppBonusesControllerTest : public AdsTest {
  protected:
    // The screen is inactive before the component is added, so the component does not wake until
    // Open, when its button is already assigned. The button is a child of the screen and becomes
    // visible with it.
    InAppBonusesControllerTest() {
        platform::GameObject& screen = platform::GameObject::Create("Store");
        screen.SetActive(false);
        controller = &screen.AddComponent<Controller>();
        removeAdsButton = &platform::GameObject::Create("RemoveAds");
        removeAdsButton->transform().SetParent(&screen.transform(), false);
        controller->RemoveAdsButton = *removeAdsButton;
    }

    // Activates the screen and runs a frame, so its start-up work is done before a test presses
    // anything.
    void Open() {
        controller->gameObject().SetActive(true);
        Step();
    }
    static int Coins() { return TZ_API::GetCurrency(); }
    static int RemoveAds() { return platform::Preferences().GetInt("RemoveAds", 0); }

    platform::InAppStore& store = platform::InAppStore::Current();
    Controller* controller = nullptr;
    platform::GameObject* removeAdsButton = nullptr;
};

TEST_F(InAppBonusesControllerTest, EachPackPaysItsExactAmountOnlyWhenTheStoreConfirms) {
    // The lambdas capture nothing, so they convert to plain function pointers and each row pairs a
    // press with its product and price in coins.
    struct Pack {
        void (*press)(Controller&);
        const char* product;
        int coins;
    };
    const Pack packs[] = {
        {[](Controller& screen) { screen.Add1kkPurchase(); }, Controller::kCoins1kkProduct, 1000000},
        {[](Controller& screen) { screen.Add500kPurchase(); }, Controller::kCoins500kProduct, 500000},
        {[](Controller& screen) { screen.Add250kPurchase(); }, Controller::kCoins250kProduct, 250000},
        {[](Controller& screen) { screen.Add120kPurchase(); }, Controller::kCoins120kProduct, 120000}};
    Open();
    // A balance that is not zero shows that packs add to it: 7 becomes 1000007 after the first and
    // 1870007 after the fourth.
    TZ_API::AddCurrency(7);
    // With answers held, the time between press and confirmation is in the test's hands, and the
    // balance can be checked in between.
    store.SetAnswer(PurchaseAnswer::Hold);
    for (const Pack& pack : packs) {
        SCOPED_TRACE(pack.product);
        const int before = Coins();
        pack.press(*controller);
        Step(8);
        EXPECT_EQ(Coins(), before) << "a press alone grants nothing";
        EXPECT_TRUE(store.IsPurchasing(pack.product));
        ASSERT_TRUE(store.Confirm(pack.product));
        EXPECT_EQ(Coins(), before + pack.coins);
        // No frame is stepped between Confirm and this check, so the save cannot have come from a
        // frame's own commit.
        EXPECT_FALSE(platform::Preferences().HasPendingChanges()) << "the grant is saved at once";
    }
    EXPECT_EQ(RemoveAds(), 0);
}

TEST_F(InAppBonusesControllerTest, AFailedOrCancelledPurchaseGrantsNothing) {
    Open();
    struct Case {
        PurchaseAnswer answer;
        platform::LogLevel level;
        const char* logged;
    };
    for (const Case& test :
         {Case{PurchaseAnswer::Fail, platform::LogLevel::Warning, "Purchase of 'coins_120000' failed: "},
          Case{PurchaseAnswer::Cancel, platform::LogLevel::Info, "Purchase of 'coins_120000' cancelled"}}) {
        // A delay of zero brings the answer within the single Step below.
        store.SetAnswer(test.answer, 0.0);
        controller->Add120kPurchase();
        // Runs under the same answer as the coin pack, so both kinds of product are refused in
        // each case and the button must stay.
        controller->RemoveAdsPurchase();
        Step();
        // A refused purchase must also be closed, or the next case could not buy the same product
        // again.
        EXPECT_FALSE(store.IsPurchasing(Controller::kCoins120kProduct));
        EXPECT_TRUE(log.Contains(test.level, test.logged)) << test.logged;
    }
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(RemoveAds(), 0);
    EXPECT_TRUE(removeAdsButton->activeSelf());
}

TEST_F(InAppBonusesControllerTest, PressesWhileAPurchaseIsOpenAndALateSecondAnswerGrantOnce) {
    Open();
    store.SetAnswer(PurchaseAnswer::Hold);
    controller->Add250kPurchase();
    controller->Add250kPurchase();  // refused by the store while the first is open
    controller->Add250kPurchase();
    Step(100);  // a long wait
    EXPECT_EQ(Coins(), 0);
    // Three presses leave one held purchase, so one confirmation pays 250000 and not 750000.
    EXPECT_EQ(store.HeldCount(), 1u);
    EXPECT_TRUE(store.Confirm(Controller::kCoins250kProduct));
    // The first confirmation used the purchase up, which is what prevents a second grant for a
    // repeated answer.
    EXPECT_FALSE(store.Confirm(Controller::kCoins250kProduct)) << "a second answer finds no purchase";
    Step(10);
    EXPECT_EQ(Coins(), 250000);
}

TEST_F(InAppBonusesControllerTest, AnAnswerThatNeverComesBlocksNoOtherProductAndALateOneOutlivesTheScreen) {
    Open();
    store.SetAnswer(PurchaseAnswer::Hold);
    controller->RemoveAdsPurchase();
    // The answer is fixed when a purchase starts: the ad removal stays held from before, while the
    // coin pack bought after this line is confirmed.
    store.SetAnswer(PurchaseAnswer::Confirm, 0.0);
    controller->Add120kPurchase();
    Step();
    EXPECT_EQ(Coins(), 120000);
    EXPECT_EQ(RemoveAds(), 0);

    // The open purchase must not depend on the screen. The confirmation below arrives after the
    // object is gone and still has to store its grant.
    platform::Destroy(controller->gameObject());  // the player leaves the screen
    Step();
    ASSERT_TRUE(store.Confirm(Controller::kRemoveAdsProduct));
    EXPECT_EQ(RemoveAds(), 1);
    EXPECT_FALSE(platform::Preferences().HasPendingChanges());
}

TEST_F(InAppBonusesControllerTest, RemovingAdsIsSavedHidesTheButtonAndReachesTheAdService) {
    // The service, a loaded banner and a loaded interstitial are in place before the purchase, so
    // the later refusals come from the removal and not from missing ads.
    QX_INIT& service = ReadyService();
    platform::GameObject::Create("Banner").AddComponent<BannerController>();
    platform::BannerAd& banner = *network.banner();
    banner.ReportLoaded(banner.Info());
    platform::InterstitialAd& interstitial = *network.interstitial();
    interstitial.ReportLoaded(interstitial.Info());
    ASSERT_TRUE(service.IsInterstitialReady());
    Open();
    EXPECT_TRUE(removeAdsButton->activeSelf());

    store.SetAnswer(PurchaseAnswer::Hold);
    controller->RemoveAdsPurchase();
    Step(4);
    EXPECT_FALSE(banner.IsDestroyed()) << "nothing before the confirmation";
    ASSERT_TRUE(store.Confirm(Controller::kRemoveAdsProduct));
    EXPECT_EQ(RemoveAds(), 1);
    EXPECT_FALSE(platform::Preferences().HasPendingChanges());
    EXPECT_FALSE(removeAdsButton->activeSelf());
    EXPECT_TRUE(banner.IsDestroyed()) << "the scene's banner goes at once";
    // The interstitial is still loaded, so the refusal has to come from the ad service reading the
    // removal. The empty show list confirms that nothing reached the network.
    EXPECT_FALSE(service.ShowInterstitial("Crashed"));
    EXPECT_TRUE(network.CallsOf(interstitial).shows.empty());
}

TEST_F(InAppBonusesControllerTest, WithAdsRemovedTheStoreOpensWithoutItsRemoveAdsButton) {
    // Set before opening, because the screen decides whether to show the button as it becomes
    // active.
    SetRemoveAds(true);
    Open();
    EXPECT_FALSE(removeAdsButton->activeSelf());

    controller->RemoveAdsButton = nullptr;  // a store without the button still grants
    // Cleared again so that the 1 read at the end can only come from the purchase below.
    SetRemoveAds(false);
    store.SetAnswer(PurchaseAnswer::Confirm, 0.0);
    controller->RemoveAdsPurchase();
    Step();
    EXPECT_EQ(RemoveAds(), 1);
}

// A grant must be on disk when the store's confirmation has been handled: the process is killed right
// after it, before the frame's own commit.
TEST(InAppGrantOnDiskTest, AKillRightAfterTheGrantKeepsIt) {
    // In this style the death test forks and runs its block directly in the child, without
    // starting the test program again.
    GTEST_FLAG_SET(death_test_style, "fast");
    // The process id keeps test programs running at the same time out of each other's folders.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("in_app_grant_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "preferences.db";
    // The block runs in the child, and SIGKILL cannot be caught, so no destructor or later commit
    // gets a chance to write. The parent shares nothing with it but the file.
    EXPECT_EXIT(
        {
            platform::Engine engine({platform::PreferenceStore::OpenFile(file), {}});
            platform::InAppStore& store = platform::InAppStore::Current();
            store.SetAnswer(PurchaseAnswer::Hold);
            platform::GameObject::Create("Store").AddComponent<Controller>().Add500kPurchase();
            store.Confirm(Controller::kCoins500kProduct);
            std::raise(SIGKILL);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    {
        // Opened fresh from disk in its own scope, so the store is closed again before its folder
        // is deleted.
        const auto stored = platform::PreferenceStore::OpenFile(file);
        EXPECT_EQ(stored->GetInt(TZ_API::kCurrencyKey, 0), 500000);
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace game::testing
