/*
 * Follows a rewarded video from the request to what the player receives, with a scripted ad
 * network in place of a real one. A request goes to the ad manager, which shows a loaded video;
 * the test then plays the SDK's notifications, and the reward manager turns an accepted reward
 * into coins, cars, nitro or a timed drive. The large parameterised test crosses each kind of
 * reward with many notification orders, and the single tests cover refusals, late rewards and
 * scene changes. Order matters: a scene must be loaded, then a video, before a request can
 * succeed. The managers survive scene loads, so a pending request does too.
 */
#include "game/ICarNitro.h"
#include "game/IReturnAdSuppression.h"
#include "game/Seam.h"
#include "game/TZ_API.h"
#include "game/TZ_PlayerCars.h"
#include "garage/TZ_UIInfoDisplayer.h"
#include "garage/TestDriveManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "race/TZ_UIGameOverPanel.h"
#include "rewards/AdManager.h"
#include "rewards/DailyRewardCarousel.h"
#include "rewards/NitroOfferManager.h"
#include "rewards/RewardButtonHandler.h"
#include "rewards/RewardManager.h"
#include "scenes/RaceScene.h"

#include "RewardedVideoTestSupport.h"

#include <string>
#include <vector>

namespace game::rewards_testing {
namespace {

// Finds a child of the main menu canvas by name, inactive ones included, since tests ask whether a
// hidden button is off. It returns null outside the main menu or for a renamed child; callers that
// use the result directly need the menu loaded.
platform::GameObject* CanvasChild(const char* name) {
    platform::GameObject* canvas = platform::GameObject::Find("TZ_MainMenuCanvas");
    if (canvas == nullptr) return nullptr;
    platform::Transform* child = canvas->transform().Find(name);
    return child != nullptr ? &child->gameObject() : nullptr;
}

// Needs a loaded scene with the car catalogue. Valid car indices run from 0 to one less than this.
int CataloguedCars() {
    return static_cast<int>(TZ_PlayerCars::Instance()->cars.size());
}

// The first catalogue car the player does not own, shown in the showroom.
int ShowFirstLockedCar(TZ_MainMenuHandler& handler) {
    for (int index = 0; index < CataloguedCars(); ++index) {
        if (!TZ_API::OwnedVehicle(index)) {
            // SpawnCar takes no argument, so the index must be chosen first.
            handler.carIndex = index;
            handler.SpawnCar();
            return index;
        }
    }
    // Throws instead of returning an invalid index, so a test cannot go on with a car that does
    // not exist.
    throw std::runtime_error("every car is owned");
}

// Plays one scripted sequence of the SDK's notifications for the video on screen: D displayed,
// R rewarded, C closed, F display failed.
void Deliver(platform::RewardedAd& ad, const std::string& script) {
    for (const char step : script) {
        switch (step) {
            case 'D':
                ad.ReportDisplayed(ad.Info());
                break;
            case 'R':
                ad.ReportRewarded(ad.Info(), {"coins", 1});
                break;
            case 'C':
                ad.ReportClosed(ad.Info());
                break;
            case 'F':
                ad.ReportDisplayFailed(ad.Info(), {7, "scripted failure"});
                break;
            // FAIL leaves this function alone, not the calling test, and it compiles here because
            // the function returns void.
            default:
                FAIL() << "unknown step " << step;
        }
    }
}

// Pairs a sequence for Deliver with the number of payments it must cause. For example, "DRRC"
// reports the reward twice and still pays 1.
struct Script {
    const char* notifications;
    int paid;
};

// A reward pays once wherever the close falls, unless a failure came before it: "RF" pays 1, while
// "FR" and "DFR" pay 0.
const Script kScripts[] = {
    {"DRC", 1},  {"DCR", 1},   {"RDC", 1},   {"RCD", 1}, {"CDR", 1}, {"CRD", 1},  // every order
    {"DRRC", 1}, {"DRCRC", 1}, {"DDRCC", 1}, {"RF", 1},                           // duplicates, late failure
    {"DC", 0},   {"C", 0},     {"F", 0},     {"FR", 0},  {"DFR", 0},  // no reward, or after a failure
    {"D", 0},    {"", 0},      {"DR", 1},                             // never closed: the watchdogs end it
};

// What a grant of each kind leaves in the game, so a test can tell "paid once" from "not paid".
struct Kind {
    RewardType reward;
    // Must equal the placement string sent to the network, which the test compares with the
    // recorded shows. It also becomes part of the test's name, so it may hold only letters, digits
    // and underscores.
    const char* name;
    bool race;  // granted on the results panel, else in the main menu
};

const Kind kKinds[] = {
    {RewardType::TripleCoins, "TripleCoins", true},
    {RewardType::ClaimDailyReward, "ClaimDailyReward", false},
    {RewardType::TestDrive, "TestDrive", false},
    {RewardType::UnlockAllCars, "UnlockAllCars", false},
    {RewardType::TuningBonus, "TuningBonus", false},
    {RewardType::BaseCoinsReward, "BaseCoinsReward", false},
    {RewardType::NitroOffer, "NitroOffer", false},
};

class EveryKindAndOrder : public RewardedVideoTest,
                          public ::testing::WithParamInterface<std::tuple<Kind, Script>> {
  protected:
    // Sets the scene up for the kind; returns the check of its effect for a number of grants.
    std::function<void(int)> Prepare(const Kind& kind) {
        // The results panel exists in the race scene, so this kind takes its own path and returns
        // before the main menu is loaded.
        if (kind.race) {
            LoadScene(scenes::kDayRaceScene);
            TZ_UIGameOverPanel* panel = platform::FindObjectOfType<TZ_UIGameOverPanel>();
            if (panel == nullptr) throw std::runtime_error("no results panel");
            // A known amount makes the payments countable: one grant gives 300, and a second by
            // mistake would give 600.
            panel->money2x = 300;
            return [](int grants) { EXPECT_EQ(TZ_API::GetCurrency(), 300 * grants); };
        }
        TZ_MainMenuHandler& handler = MainMenu();
        // A locked car has to be in the showroom, because several grants act on the car shown
        // there.
        const int car = ShowFirstLockedCar(handler);
        switch (kind.reward) {
            case RewardType::ClaimDailyReward: {
                DailyRewardCarousel* carousel = platform::FindObjectOfType<DailyRewardCarousel>();
                // Checked up front, since a day already claimed would look the same as a reward
                // that was not paid.
                if (carousel == nullptr || !carousel->Claimable())
                    throw std::runtime_error("no daily reward");
                return [carousel](int grants) {
                    // The index starts at 0 and moves on by one per claim, so a double payment
                    // would show as 2.
                    EXPECT_EQ(carousel->CurrentIndex(), grants);
                    EXPECT_EQ(carousel->rewardDetailsUI->activeSelf(), grants > 0)
                        << "the full reward's card";
                };
            }
            case RewardType::NitroOffer: {
                NitroOfferManager* offer = platform::FindObjectOfType<NitroOfferManager>();
                if (offer == nullptr) throw std::runtime_error("no nitro offer");
                // Opens the offer first, because the unpaid scripts expect the popup to be still
                // there afterwards.
                offer->TryShowNitroOffer();
                ICarNitro* nitro = SeamOf<ICarNitro>(offer->modApplier);
                // The paid case is seen by the nitro no longer missing, which means nothing for a
                // car that already has it.
                if (nitro == nullptr || !nitro->NitroMissing()) throw std::runtime_error("the car has nitro");
                return [offer, nitro](int grants) {
                    EXPECT_EQ(nitro->NitroMissing(), grants == 0);
                    EXPECT_EQ(offer->nitroOfferPopup->activeSelf(), grants == 0);
                };
            }
            case RewardType::TestDrive:
                return [car](int grants) {
                    EXPECT_EQ(TZ_API::OwnedVehicle(car), grants > 0);
                    // Looked up when the check runs, after the grant, and not while the scene is
                    // being prepared.
                    TestDriveManager* drives = platform::FindObjectOfType<TestDriveManager>();
                    ASSERT_NE(drives, nullptr);
                    EXPECT_EQ(drives->activeTestDrives.count(car), grants > 0 ? 1u : 0u);
                    EXPECT_EQ(CanvasChild("TestDriveNew")->activeSelf(), grants == 0);
                };
            case RewardType::UnlockAllCars:
                return [](int grants) {
                    // The player starts with one car, so an unpaid script must leave exactly that
                    // one.
                    EXPECT_EQ(static_cast<int>(TZ_API::UnlockedVehicles().size()),
                              grants > 0 ? CataloguedCars() : 1);
                };
            case RewardType::TuningBonus:
                // handler is itself a reference, so this capture binds to the scene's object and
                // stays valid after Prepare has returned.
                return [car, &handler](int grants) {
                    EXPECT_EQ(TZ_API::OwnedVehicle(car), grants > 0);
                    EXPECT_EQ(handler.selectCarButton->activeSelf(), grants > 0);
                    EXPECT_EQ(CanvasChild("WatchAd")->activeSelf(), grants == 0);
                };
            // Only BaseCoinsReward gets here, as the race kind returned earlier and the others
            // have their own cases. Each grant adds 2500.
            default:
                return [](int grants) { EXPECT_EQ(TZ_API::GetCurrency(), 2500 * grants); };
        }
    }
};

TEST_P(EveryKindAndOrder, OneVideoPaysItsRewardExactlyOnceAndLeavesNothingPending) {
    const auto& [kind, script] = GetParam();
    // Must come before the lines below: it loads the scene that holds the ad manager, and the
    // returned check keeps pointers into that scene.
    std::function<void(int)> expectGrants = Prepare(kind);
    int completed = 0;
    AdManager::OnRewardedAdCompleted().Subscribe([&](AdPlacement) { ++completed; });
    AdManager* ads = AdManager::Instance();
    ASSERT_NE(ads, nullptr);

    platform::RewardedAd& ad = LoadVideo();
    // Works because a reward and its placement have the same number in both enums;
    // EachButtonEntryRequestsItsOwnPlacement checks this.
    const auto placement = static_cast<AdPlacement>(static_cast<int>(kind.reward));
    ads->ShowRewardedAd(kind.reward, placement);
    ASSERT_EQ(network.CallsOf(ad).shows, std::vector<std::string>{kind.name});
    Deliver(ad, script.notifications);
    // A video that never closes or fails is ended by the service's watchdogs.
    const std::string played = script.notifications;
    if (played.find_first_of("CF") == std::string::npos) {
        // Runs 140 simulated seconds in steps of one, which outlasts the watchdogs. Just "D", "DR"
        // and the empty script need it.
        for (int second = 0; second < 140; ++second) engine.Step(1.0);
    }
    StepFrames(1);

    // Counts the grants exactly. Some checks from Prepare, such as car ownership, can only tell
    // none from some, so this catches a second payment there.
    EXPECT_EQ(completed, script.paid);
    expectGrants(script.paid);
    // A closed but unpaid request may stay pending, since its reward can still arrive late. What
    // would block the next press is a request pending and not closed.
    EXPECT_FALSE(ads->rewardPending && !ads->rewardClosed) << "a request is stuck";
    // A paid video leaves the flag that keeps the return ad away from the game's return from behind
    // it, which uses it up: here only a video the watchdogs end keeps the game paused for frames.
    const bool returnedFromBehindIt =
        played.find('D') != std::string::npos && played.find_first_of("CF") == std::string::npos;
    // For example, "DRC" pays and leaves 1, while "DR" also pays but ends at 0 because the game's
    // return has used the flag up.
    EXPECT_EQ(platform::Preferences().GetInt(AdManager::kSuppressAppResumeAdKey),
              returnedFromBehindIt ? 0 : script.paid);

    // The next press gets a video again.
    platform::RewardedAd& next = LoadVideo();
    ads->ShowRewardedAd(kind.reward, placement);
    // The network may hand out the same ad object again, in which case its list already holds the
    // first show and grows to two.
    EXPECT_EQ(network.CallsOf(next).shows.size(), &next == &ad ? 2u : 1u);
}

// Seven kinds times eighteen scripts give 126 tests.
INSTANTIATE_TEST_SUITE_P(Rewards, EveryKindAndOrder,
                         ::testing::Combine(::testing::ValuesIn(kKinds), ::testing::ValuesIn(kScripts)),
                         [](const ::testing::TestParamInfo<std::tuple<Kind, Script>>& param) {
                             const std::string script = std::get<1>(param.param).notifications;
                             // Gives names such as TripleCoins_DRC. GoogleTest accepts no empty or
                             // repeated names, and the word for the empty script keeps that one
                             // readable.
                             return std::string(std::get<0>(param.param).name) + "_" +
                                    (script.empty() ? "Nothing" : script);
                         });

// Both accessors search again on each call, because a test may load another scene in between, and
// throw when nothing is found so that the test fails with a clear message.
class AdManagerTest : public RewardedVideoTest {
  protected:
    AdManager& Ads() {
        if (AdManager::Instance() == nullptr) throw std::runtime_error("no AdManager");
        return *AdManager::Instance();
    }
    IRewardedVideoService& Service() {
        auto* service = platform::FindObjectOfType<IRewardedVideoService>();
        if (service == nullptr) throw std::runtime_error("no ad service");
        return *service;
    }
};

TEST_F(AdManagerTest, ASecondPressWaitsForTheFirstVideoToCloseAndThenReplacesItsReward) {
    MainMenu();
    platform::RewardedAd& ad = LoadVideo();
    Ads().ShowRewardedAd(RewardType::BaseCoinsReward, AdPlacement::BaseCoinsReward);
    // Arrives while the first video is still open, so it must neither start a second show nor
    // replace the pending reward.
    Ads().ShowRewardedAd(RewardType::UnlockAllCars, AdPlacement::UnlockAllCars);
    EXPECT_EQ(network.CallsOf(ad).shows, std::vector<std::string>{"BaseCoinsReward"});
    EXPECT_EQ(Ads().currentReward, RewardType::BaseCoinsReward);

    Deliver(ad, "DC");  // closed without paying
    // The first video is used up, so the second press needs a fresh one before it can succeed.
    LoadVideo();
    Ads().ShowRewardedAd(RewardType::UnlockAllCars, AdPlacement::UnlockAllCars);
    EXPECT_EQ(network.CallsOf(ad).shows, (std::vector<std::string>{"BaseCoinsReward", "UnlockAllCars"}));
    Deliver(ad, "DRC");
    // The first request closed unpaid and was then replaced, so the reward reported now unlocks
    // cars and adds no coins.
    EXPECT_EQ(TZ_API::GetCurrency(), 0);
    EXPECT_EQ(static_cast<int>(TZ_API::UnlockedVehicles().size()), CataloguedCars());
    EXPECT_TRUE(log.Contains(platform::LogLevel::Info, "[RewardManager] All cars unlocked."));
}

TEST_F(AdManagerTest, ARequestWithoutAReadyVideoOrWithAShowRefusedLeavesTheStateAsItWas) {
    MainMenu();
    AdManager& ads = Ads();
    ads.ShowRewardedAd(RewardType::BaseCoinsReward, AdPlacement::BaseCoinsReward);  // nothing loaded yet
    EXPECT_FALSE(ads.rewardPending);
    // TripleCoins is the value the manager starts with, so the refused request has not written its
    // own reward.
    EXPECT_EQ(ads.currentReward, RewardType::TripleCoins);

    // A closed, unpaid request; the next show is refused by the network's capping.
    platform::RewardedAd& ad = LoadVideo();
    ads.ShowRewardedAd(RewardType::BaseCoinsReward, AdPlacement::BaseCoinsReward);
    Deliver(ad, "DC");
    LoadVideo();
    // A video is loaded but this placement is capped, so the refusal comes from the show itself
    // and not from a missing video.
    network.SetCapped(platform::AdFormat::Rewarded, "TuningBonus");
    ads.ShowRewardedAd(RewardType::TuningBonus, AdPlacement::TuningBonus);
    EXPECT_EQ(ads.currentReward, RewardType::BaseCoinsReward);
    EXPECT_EQ(ads.currentPlacement, AdPlacement::BaseCoinsReward);
    // Still the first request, pending and closed: the refused one must put back all four fields,
    // or the late reward would pay the wrong thing or nothing.
    EXPECT_TRUE(ads.rewardPending);
    EXPECT_TRUE(ads.rewardClosed);
    // So the first video's late reward still pays what it was watched for.
    Service().RewardGrantedNotification().Raise("BaseCoinsReward", ad.Info(), {"coins", 1});
    EXPECT_EQ(TZ_API::GetCurrency(), 2500);
}

TEST_F(AdManagerTest, RewardsOfOtherPlacementsAreIgnoredAndOneWithoutANamePays) {
    MainMenu();
    platform::RewardedAd& ad = LoadVideo();
    Ads().ShowRewardedAd(RewardType::BaseCoinsReward, AdPlacement::BaseCoinsReward);
    Deliver(ad, "DC");
    // Another known placement, an unknown one, one in the wrong case and one with a trailing
    // space: the name has to match exactly.
    for (const char* other : {"UnlockAllCars", "Game_Over", "basecoinsreward", "BaseCoinsReward "}) {
        Service().RewardGrantedNotification().Raise(other, ad.Info(), {"coins", 1});
    }
    EXPECT_EQ(TZ_API::GetCurrency(), 0);
    EXPECT_TRUE(Ads().rewardPending);
    Service().RewardGrantedNotification().Raise("", ad.Info(), {"coins", 1});
    // The first of the two consumed the request, so the repeat finds nothing to pay and the total
    // stays at 2500 instead of 5000.
    Service().RewardGrantedNotification().Raise("", ad.Info(), {"coins", 1});
    EXPECT_EQ(TZ_API::GetCurrency(), 2500);
}

TEST_F(AdManagerTest, ARewardThatArrivesAfterASceneChangeIsStillCredited) {
    MainMenu();
    platform::RewardedAd& ad = LoadVideo();
    Ads().ShowRewardedAd(RewardType::BaseCoinsReward, AdPlacement::BaseCoinsReward);
    Deliver(ad, "DC");
    // Falls between the close and the reward, so the pending request has to live in a manager that
    // the scene change does not destroy.
    LoadScene(scenes::kDayRaceScene);
    ASSERT_EQ(platform::FindObjectsOfType<AdManager>().size(), 1u) << "the race scene's copy removes itself";
    // Reported by the same ad object as before the scene change, so the surviving manager must
    // still be listening to it.
    Deliver(ad, "R");
    EXPECT_EQ(TZ_API::GetCurrency(), 2500);
    EXPECT_FALSE(Ads().rewardPending);
}

// Records the hold-off asked of the return-from-background ad.
class ReturnAdProbe : public platform::Behaviour, public IReturnAdSuppression {
  public:
    void SuppressBlackoutAndReturnAds(float seconds) override { requests.push_back(seconds); }
    // Keeps each request instead of the last one, so a hold-off asked for twice would show.
    std::vector<float> requests;
};

TEST_F(AdManagerTest, AnAcceptedShowHoldsTheReturnAdOffAndAGrantWithoutItsTargetIsStillConsumed) {
    MainMenu();
    // The probe stands in for the scene's return-ad manager.
    for (IReturnAdSuppression* manager : platform::FindObjectsOfType<IReturnAdSuppression>()) {
        // The interface is not itself a component, hence the cast, which throws if an implementer
        // is not one. Switching the object off leaves the probe as the one that receives the
        // request.
        dynamic_cast<platform::Component&>(*manager).gameObject().SetActive(false);
    }
    auto& returnAds = platform::GameObject::Create("Return ads").AddComponent<ReturnAdProbe>();
    int completed = 0;
    // Starts as a different placement from the expected one, so the callback must really have
    // written it.
    AdPlacement completedPlacement = AdPlacement::NitroOffer;
    AdManager::OnRewardedAdCompleted().Subscribe([&](AdPlacement placement) {
        ++completed;
        completedPlacement = placement;
    });
    Ads().ShowRewardedAd(RewardType::TripleCoins, AdPlacement::TripleCoins);  // refused: no video
    EXPECT_TRUE(returnAds.requests.empty());

    platform::RewardedAd& ad = LoadVideo();
    Ads().ShowRewardedAd(RewardType::TripleCoins, AdPlacement::TripleCoins);
    // Exactly one hold-off of 90 seconds, asked for by the accepted show; the refused request
    // before it asked for none.
    EXPECT_EQ(returnAds.requests, std::vector<float>{90.0f});
    // The grant finds no panel to read an amount from, so no coins come. The request must still
    // complete, or it would block later videos.
    Deliver(ad, "DRC");  // no results panel in the main menu
    EXPECT_EQ(TZ_API::GetCurrency(), 0);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(completedPlacement, AdPlacement::TripleCoins);
    EXPECT_EQ(platform::Preferences().GetInt("SuppressAppResumeAd"), 1);
    EXPECT_FALSE(Ads().rewardPending);
}

TEST_F(AdManagerTest, TheManagersLiveOnceAcrossLoadsAndBindToAServiceThatComesLater) {
    // A scene with the two managers and no ad service, so the managers start with nothing to bind
    // to.
    engine.Scenes().AddToBuild("Bare", [] {
        platform::GameObject::Create("AdManager").AddComponent<AdManager>();
        platform::GameObject::Create("RewardManager").AddComponent<RewardManager>();
    });
    LoadScene("Bare");
    AdManager* first = AdManager::Instance();
    ASSERT_NE(first, nullptr);
    // Without a service the request is refused and must not stay pending, or it would stand in the
    // way of the one made later.
    first->ShowRewardedAd(RewardType::BaseCoinsReward, AdPlacement::BaseCoinsReward);
    EXPECT_FALSE(first->rewardPending);

    MainMenu();  // brings the ad service and copies of both managers
    EXPECT_EQ(AdManager::Instance(), first);
    EXPECT_EQ(platform::FindObjectsOfType<AdManager>().size(), 1u);
    EXPECT_EQ(platform::FindObjectsOfType<RewardManager>().size(), 1u);
    platform::RewardedAd& ad = LoadVideo();
    // Made on the first manager, which was created before the service existed, so a payment proves
    // that it has bound to it since.
    first->ShowRewardedAd(RewardType::BaseCoinsReward, AdPlacement::BaseCoinsReward);
    Deliver(ad, "DRC");
    EXPECT_EQ(TZ_API::GetCurrency(), 2500);
}

TEST_F(AdManagerTest, EachButtonEntryRequestsItsOwnPlacement) {
    MainMenu();
    RewardButtonHandler& buttons =
        platform::GameObject::Create("Buttons").AddComponent<RewardButtonHandler>();
    // Pairs each button entry with its placement name, so that one loop can press them all.
    const std::vector<std::pair<void (RewardButtonHandler::*)(), std::string>> entries = {
        {&RewardButtonHandler::OnWatchAdForTripleCoins, "TripleCoins"},
        {&RewardButtonHandler::OnWatchAdForDailyReward, "ClaimDailyReward"},
        {&RewardButtonHandler::OnWatchAdForTestDrive, "TestDrive"},
        {&RewardButtonHandler::OnWatchAdToUnlockAllCars, "UnlockAllCars"},
        {&RewardButtonHandler::OnWatchAdForTuningBonus, "TuningBonus"},
        {&RewardButtonHandler::OnWatchAdForBaseCoins, "BaseCoinsReward"},
        {&RewardButtonHandler::OnWatchAdForNitroOffer, "NitroOffer"},
    };
    platform::RewardedAd& ad = *network.rewarded();
    std::vector<std::string> expected;
    for (const auto& [entry, placement] : entries) {
        LoadVideo();
        (buttons.*entry)();
        expected.push_back(placement);
        EXPECT_EQ(PlacementName(Ads().currentPlacement), placement);
        // The two enums must stay numbered alike, because the parameterised test above casts from
        // one to the other.
        EXPECT_EQ(static_cast<int>(Ads().currentReward), static_cast<int>(Ads().currentPlacement));
        // A failure ends the request without paying, so the next entry is free to show its own
        // video.
        Deliver(ad, "F");
    }
    EXPECT_EQ(network.CallsOf(ad).shows, expected);
}

TEST_F(AdManagerTest, TheDailyRewardsVideoButtonClaimsTheDaysFullRewardOnce) {
    MainMenu();
    DailyRewardCarousel* carousel = platform::FindObjectOfType<DailyRewardCarousel>();
    ASSERT_NE(carousel, nullptr);
    ASSERT_TRUE(carousel->Claimable());
    platform::RewardedAd& ad = LoadVideo();
    // Goes through the carousel's own button, so its wiring to the ad manager is tested as well as
    // the claim.
    carousel->claimDoubleButton->Click();
    EXPECT_EQ(network.CallsOf(ad).shows, std::vector<std::string>{"ClaimDailyReward"});
    // The reward is reported twice, yet the index must move from 0 to 1 and not to 2.
    Deliver(ad, "DRRC");
    EXPECT_EQ(carousel->CurrentIndex(), 1);
    EXPECT_FALSE(carousel->Claimable());
    EXPECT_TRUE(carousel->rewardDetailsUI->activeSelf());
}

TEST_F(AdManagerTest, BaseCoinsPay2500AndSayWhatArrived) {
    MainMenu();
    // Two videos show that the coins add up, to 2500 and then 5000.
    for (int video = 1; video <= 2; ++video) {
        platform::RewardedAd& ad = LoadVideo();
        Ads().ShowRewardedAd(RewardType::BaseCoinsReward, AdPlacement::BaseCoinsReward);
        Deliver(ad, "DRC");
        EXPECT_EQ(TZ_API::GetCurrency(), 2500 * video);
    }
    TZ_UIInfoDisplayer* popup = TZ_UIInfoDisplayer::Instance();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->info->activeSelf());
    // The popup names the amount of the last grant, not the new total of 5000.
    EXPECT_EQ(popup->infoDescText->text(), "+2500");
}

// Calls GiveReward directly, with no ad involved, to test the grants alone. TestDrives does not
// check its lookup, so a scene with a TestDriveManager must be loaded first.
class RewardManagerTest : public RewardedVideoTest {
  protected:
    RewardManager& Rewards() {
        if (RewardManager::Instance() == nullptr) throw std::runtime_error("no RewardManager");
        return *RewardManager::Instance();
    }
    TestDriveManager& TestDrives() { return *platform::FindObjectOfType<TestDriveManager>(); }
};

TEST_F(RewardManagerTest, ATestDriveLendsALockedCarForFiveMinutesAndOpensItsTuningMenu) {
    TZ_MainMenuHandler& handler = MainMenu();
    const int car = ShowFirstLockedCar(handler);
    Rewards().GiveReward(RewardType::TestDrive);
    EXPECT_TRUE(TZ_API::OwnedVehicle(car));
    ASSERT_EQ(TestDrives().activeTestDrives.count(car), 1u);
    // The exact comparison works because the clock reads the same time at the grant and here.
    EXPECT_EQ(TestDrives().activeTestDrives.at(car).end,
              platform::DeviceCalendar::Clock().Now().AddMinutes(5));
    EXPECT_EQ(TestDrives().activeTestDrives.at(car).minutes, 5);
    EXPECT_FALSE(CanvasChild("TestDriveNew")->activeSelf());
    EXPECT_TRUE(CanvasChild("Mod Selection")->activeSelf());
    // The tuning menu takes the place of the car selection, so one opens as the other closes.
    EXPECT_FALSE(handler.carSelectionMenu->activeSelf());
}

TEST_F(RewardManagerTest, ATestDriveOfABoughtCarRecordsNoTimedDriveSoItsEndNeverLocksTheCar) {
    TZ_MainMenuHandler& handler = MainMenu();
    const int car = ShowFirstLockedCar(handler);
    // Bought after the car was put in the showroom, so the grant itself has to notice the
    // ownership.
    TZ_API::UnlockVehice(car);  // bought meanwhile
    Rewards().GiveReward(RewardType::TestDrive);
    EXPECT_TRUE(TestDrives().activeTestDrives.empty());
    EXPECT_TRUE(CanvasChild("Mod Selection")->activeSelf());
    platform::DeviceCalendar::Clock().SetUtcNow(*platform::DateTime::FromParts(2026, 12, 26, 12, 30, 0));
    // Gives the end of a drive many frames in which to be noticed. Had one been recorded for this
    // car, its end could take away a car that was paid for.
    StepFrames(200);
    EXPECT_TRUE(TZ_API::OwnedVehicle(car));
}

TEST_F(RewardManagerTest, ATestDriveWithoutItsButtonGrantsNothingAndTouchesNothing) {
    TZ_MainMenuHandler& handler = MainMenu();
    const int car = ShowFirstLockedCar(handler);
    // The grant looks its button up by name, so renaming hides it while the object itself stays
    // and can be checked.
    CanvasChild("TestDriveNew")->SetName("Renamed");
    Rewards().GiveReward(RewardType::TestDrive);
    // The missing button must stop the grant before its first change: no ownership, no timed
    // drive, and the menus as they were.
    EXPECT_FALSE(TZ_API::OwnedVehicle(car));
    EXPECT_TRUE(TestDrives().activeTestDrives.empty());
    EXPECT_TRUE(handler.carSelectionMenu->activeSelf());
    EXPECT_TRUE(CanvasChild("Renamed")->activeSelf());
}

TEST_F(RewardManagerTest, ShowroomGrantsOutsideTheMainMenuDoNothing) {
    LoadScene(scenes::kDayRaceScene);
    // Taken before the grants, so the comparison does not depend on how many cars the player
    // starts with.
    const std::vector<int> owned = TZ_API::UnlockedVehicles();
    // The first two act on the car in the showroom, which the race scene does not have, so each
    // call must return without changing cars or coins.
    for (RewardType reward : {RewardType::TestDrive, RewardType::TuningBonus, static_cast<RewardType>(42)}) {
        Rewards().GiveReward(reward);
    }
    EXPECT_EQ(TZ_API::UnlockedVehicles(), owned);
    EXPECT_EQ(TZ_API::GetCurrency(), 0);
}

}  // namespace
}  // namespace game::rewards_testing
