/*
 * Runs the boot scene in front of a bare main menu and checks when the consent dialog appears,
 * what an answer stores and tells the ad SDK, and how soon the menu opens. Each launch is a new
 * engine on the same data folder, so preferences carry over unless a test deletes the file. Asset
 * files are written before Launch, answers of the hosted services and stored values are set
 * between Launch and Boot, and time then passes only by stepping frames. Menu loads gather in
 * menuLoads, which a test clears before it waits for the menu of a further launch.
 */
#include "ads/AdvoraAdsService.h"
#include "ads/AppStartInterstitial.h"
#include "platform/engine/SceneManager.h"
#include "scenes/BootScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/RaceScenario.h"
#include "startup/ConsentManager.h"

#include "StartupTestSupport.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace game::testing {
namespace {

using platform::ServiceAnswer;
using platform::ServiceRequest;

constexpr const char* kDialog = "ConsentWindow";
constexpr const char* kLoading = "LoadingScreen_Persistent";
constexpr const char* kMenu = "MenuRoot";

// The game's boot scene in front of a stand-in main menu.
class ConsentManagerTest : public StartupTest {
  protected:
    // Copies the shipped ad settings into the folder that Launch hands to the engine, and serves a
    // configuration that asks for the dialog unless a test replaces it.
    ConsentManagerTest() {
        std::ifstream settings(scenes::ShippedAssetFolder() / "AdSettings.json");
        WriteAsset("AdSettings", std::string(std::istreambuf_iterator<char>(settings), {}));
        ServeConsentWindow(true);
    }

    void ServeConsentWindow(bool ask) {
        WriteAsset("HostedServicesConfig",
                   ask ? R"({"ConsentWindow": true})" : R"({"ConsentWindow": false})");
    }

    // The base launch comes first because it makes the engine the templates are registered on. The
    // order of the two AddToBuild calls matters too: the boot scene gets index 0, which Boot
    // loads, and the menu index 1, which the subscription below counts.
    void Launch() override {
        StartupTest::Launch();
        scenes::RegisterBootTemplates(*engine_);
        // Copied when launching, so a test must set withDialog before Launch; a later change does
        // not reach the scene builder.
        const bool dialog = withDialog;
        platform::Scenes().AddToBuild(scenes::kBootScene, [dialog] {
            scenes::BuildBootScene();
            if (!dialog) {
                auto* manager = platform::FindObjectOfType<ConsentManager>(true);
                platform::Destroy(*manager->ConsentWindow);
                // Clearing the reference along with the window lets the manager find no dialog at
                // all when it starts.
                manager->ConsentWindow = nullptr;
            }
        });
        platform::Scenes().AddToBuild(scenes::kMainMenuScene, [] { platform::GameObject::Create(kMenu); });
        platform::Scenes().sceneLoaded.Subscribe([this](const platform::SceneInfo& scene) {
            if (scene.buildIndex == 1) menuLoads.push_back(Now());
        });
    }
    // Opens the boot scene; its manager starts in the next frame.
    void Boot() {
        platform::Scenes().LoadScene(0);
        Step();
    }
    void LaunchAndBoot() {
        Launch();
        Boot();
    }
    // Steps until the main menu has opened or `seconds` have passed; the time it opened, or -1.
    double StepUntilMenu(double seconds) {
        // Returns at once with the first recorded time if a load is already in menuLoads, so an
        // entry left from an earlier launch would pass for the new one. A limit of 1.0 s allows at
        // most 8 frames.
        for (double waited = 0.0; waited < seconds && menuLoads.empty(); waited += kFrame) Step();
        return menuLoads.empty() ? -1.0 : menuLoads.front();
    }
    bool SdkStarted() const { return !network().initializations().empty(); }
    // The two flags are opposites: without consent, GDPR consent is false and the CCPA opt-out is
    // true.
    void ExpectFlags(bool consent) const {
        EXPECT_EQ(network().gdprConsent(), consent);
        EXPECT_EQ(network().ccpaOptOut(), !consent);
    }
    // The default of -1 tells a key that was never written from a stored refusal, which is 0.
    void ExpectStored(int consent) const {
        EXPECT_EQ(Store().GetInt("AdConsent", -1), consent);
        EXPECT_EQ(Store().GetInt("ConsentDisplayed", -1), 1);
        EXPECT_EQ(Store().GetInt("OrvelConsent", -1), consent);
    }

    bool withDialog = true;
    std::vector<double> menuLoads;  // real time of each main-menu load
};

TEST_F(ConsentManagerTest, AFirstLaunchAsksAndTheAnswerIsStoredAndStartsTheSdkWithItsFlags) {
    struct Case {
        const char* button;
        bool consent;
    };
    for (const Case& c : {Case{"AcceptButton", true}, Case{"DeclineButton", false}}) {
        SCOPED_TRACE(c.button);
        // Makes each case a first launch; otherwise the second would find the answer stored by the
        // first and show no dialog.
        std::filesystem::remove(folder_ / "preferences.db");
        menuLoads.clear();
        LaunchAndBoot();
        // Initialisation, sign-in and fetch answer a quarter second apart.
        StepSeconds(2.0);
        ASSERT_TRUE(Shown(kDialog));
        EXPECT_FALSE(Shown(kLoading));
        EXPECT_NE(platform::GameObject::Find(ConsentManager::kAutoGateName), nullptr);
        EXPECT_FALSE(SdkStarted()) << "the ad SDK waits for the answer";
        ExpectFlags(false);

        ASSERT_TRUE(Click(c.button));
        // No frame is stepped between the click and the checks below, so storing, setting the
        // flags and starting the SDK must all happen within the click itself.
        const double answeredAt = Now();
        ExpectStored(c.consent ? 1 : 0);
        ExpectFlags(c.consent);
        EXPECT_TRUE(SdkStarted());
        EXPECT_FALSE(Shown(kDialog));
        EXPECT_TRUE(Shown(kLoading));

        // No ad is ready: the gate gives up at 3 s + 3 s and the menu opens behind the loading screen.
        const double opened = StepUntilMenu(10.0);
        ASSERT_GE(opened, 0.0);
        EXPECT_GE(opened - answeredAt, 6.0);
        EXPECT_LE(opened - answeredAt, 8.0);
        Step(2);
        EXPECT_FALSE(Shown(kLoading));
        EXPECT_EQ(menuLoads.size(), 1u);
    }
}

TEST_F(ConsentManagerTest, TheStoredAnswerAndTheSdkFlagsAgreeAcrossRestartsAndTheDialogIsAskedOnce) {
    LaunchAndBoot();
    StepSeconds(2.0);
    ASSERT_TRUE(Click("AcceptButton"));
    ASSERT_GE(StepUntilMenu(10.0), 0.0);

    for (int restart = 0; restart < 2; ++restart) {
        SCOPED_TRACE(restart);
        menuLoads.clear();
        Services().SetAnswer(ServiceRequest::Initialize, ServiceAnswer::Hold);
        LaunchAndBoot();
        Services().SetAnswer(ServiceRequest::Initialize, ServiceAnswer::Hold);
        Step();
        ExpectFlags(true);
        EXPECT_TRUE(SdkStarted()) << "a stored answer starts the SDK at once";
        EXPECT_TRUE(Shown(kLoading));
        const double bootedAt = Now();
        const double opened = StepUntilMenu(10.0);
        EXPECT_FALSE(Shown(kDialog));
        // A request that is waiting for its held answer would be counted here.
        EXPECT_EQ(Services().HeldCount(ServiceRequest::Initialize), 0u) << "no hosted service is asked";
        ASSERT_GE(opened, 0.0);
        // The clock was read two frames, 0.25 s, after the scene load was requested, so a wait
        // begun during the boot measures shorter here than its full length.
        EXPECT_GE(opened - bootedAt, 5.0);
        EXPECT_LE(opened - bootedAt, 8.75);
        ExpectStored(1);
    }
}

TEST_F(ConsentManagerTest, ARemoteSwitchOffNeverAsksNeverStoresAndLeavesTheSdkWithoutConsent) {
    ServeConsentWindow(false);
    // The second launch uses the same preference file. As the first stored nothing, it must take
    // the same path again.
    for (int launch = 0; launch < 2; ++launch) {
        SCOPED_TRACE(launch);
        menuLoads.clear();
        LaunchAndBoot();
        const double bootedAt = Now();
        StepSeconds(2.0);
        EXPECT_FALSE(Shown(kDialog));
        EXPECT_TRUE(Shown(kLoading));
        EXPECT_TRUE(SdkStarted());
        ExpectFlags(false);
        const double opened = StepUntilMenu(10.0);
        ASSERT_GE(opened, 0.0);
        // Allows 1.5 s for the hosted services to answer and 8 s for the gate, 9.5 s together. The
        // stepping above goes on to about 12 s, so a late menu fails here with its time.
        EXPECT_LE(opened - bootedAt, 1.5 + 8.0);
        EXPECT_FALSE(Store().HasKey("ConsentDisplayed"));
        EXPECT_FALSE(Store().HasKey("AdConsent"));
    }
}

// Each hosted request failing or never answering: the bounded wait ends in the dialog, with the warning,
// and a late answer decides nothing.
TEST_F(ConsentManagerTest, AFailedOrSilentHostedServiceFallsBackToTheDialogWithinItsBound) {
    ServeConsentWindow(false);  // a late fetch would otherwise skip the dialog
    for (ServiceRequest request :
         {ServiceRequest::Initialize, ServiceRequest::SignIn, ServiceRequest::FetchConfig}) {
        for (ServiceAnswer answer : {ServiceAnswer::Fail, ServiceAnswer::Hold}) {
            SCOPED_TRACE(::testing::Message()
                         << static_cast<int>(request) << "/" << static_cast<int>(answer));
            std::filesystem::remove(folder_ / "preferences.db");
            Launch();
            // Set after Launch, so that it applies to the services of this launch, and before
            // Boot, whose frames start the manager that asks them.
            Services().SetAnswer(request, answer);
            // The capture outlives each launch, so a warning from an earlier round would otherwise
            // satisfy the check below.
            log.Clear();
            Boot();
            const double bootedAt = Now();
            double askedAt = -1.0;
            // 200 frames are 25 s, well past the 11 s bound, so a dialog that never comes ends in
            // a failed assertion instead of an endless loop.
            for (int frame = 0; frame < 200 && askedAt < 0.0; ++frame) {
                Step();
                if (Shown(kDialog)) askedAt = Now();
            }
            ASSERT_GE(askedAt, 0.0);
            // A held request runs into the 10 s limit and gets 1 s of slack; a failed one must
            // lead to the dialog without waiting for that limit.
            EXPECT_LE(askedAt - bootedAt, answer == ServiceAnswer::Hold ? 11.0 : 1.5);
            if (answer == ServiceAnswer::Hold) {
                EXPECT_GE(askedAt - bootedAt, 10.0);
            }
            EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, ConsentManager::kUnavailableWarning));
            // With no subscriber left, a fetch that completes late has nobody to tell.
            EXPECT_FALSE(Services().fetchCompleted.HasSubscribers());
            if (answer == ServiceAnswer::Hold) {
                // For the fetch this delivers the switch-off served above, the one answer that
                // could take the dialog away.
                Services().Succeed(request);
                Step(4);
            }
            EXPECT_TRUE(Shown(kDialog)) << "a late answer changes nothing";
            EXPECT_FALSE(Shown(kLoading));
            EXPECT_FALSE(SdkStarted());
        }
    }
}

TEST_F(ConsentManagerTest, BootNeverHangsWhenEveryHostedServiceIsSilentAndTheSceneHasNoDialog) {
    withDialog = false;
    Launch();
    for (ServiceRequest request :
         {ServiceRequest::Initialize, ServiceRequest::SignIn, ServiceRequest::FetchConfig})
        Services().SetAnswer(request, ServiceAnswer::Hold);
    Boot();
    const double bootedAt = Now();
    const double opened = StepUntilMenu(30.0);
    ASSERT_GE(opened, 0.0);
    // Adds the 10 s limit on the hosted services to the 8.75 s allowed for the gate after a
    // restart: 18.75 s, below the 30 s stepped.
    EXPECT_LE(opened - bootedAt, 10.0 + 8.75);
    EXPECT_TRUE(SdkStarted());
    ExpectFlags(false);
    // Going on without a dialog is not an answer, so nothing is stored and a later launch may
    // still ask.
    EXPECT_FALSE(Store().HasKey("ConsentDisplayed"));
}

TEST_F(ConsentManagerTest, ARemoteSwitchAskingForAMissingDialogGoesOnAsWithoutOne) {
    withDialog = false;
    LaunchAndBoot();
    const double bootedAt = Now();
    StepSeconds(2.0);
    EXPECT_TRUE(Shown(kLoading));
    const double opened = StepUntilMenu(10.0);
    ASSERT_GE(opened, 0.0);
    EXPECT_LE(opened - bootedAt, 1.5 + 8.0);
    // The services did answer here, so the warning for unavailable services must not appear,
    // although the outcome resembles that case.
    EXPECT_FALSE(log.Contains(platform::LogLevel::Warning, ConsentManager::kUnavailableWarning));
}

TEST_F(ConsentManagerTest, AnUnreadableStoredAnswerCountsAsNeverGivenAndIsAskedAgain) {
    struct Case {
        const char* what;
        void (*store)(platform::PreferenceStore&);
    };
    // Each case spoils one of the two keys and leaves the other at a valid integer 1 or, for the
    // missing consent, unwritten. An answer counts only if both are readable.
    const Case cases[] = {
        {"consent 2",
         [](platform::PreferenceStore& s) { s.SetInt("ConsentDisplayed", 1), s.SetInt("AdConsent", 2); }},
        {"consent as text",
         [](platform::PreferenceStore& s) {
             s.SetInt("ConsentDisplayed", 1), s.SetString("AdConsent", "1");
         }},
        {"no consent", [](platform::PreferenceStore& s) { s.SetInt("ConsentDisplayed", 1); }},
        {"displayed 2",
         [](platform::PreferenceStore& s) { s.SetInt("ConsentDisplayed", 2), s.SetInt("AdConsent", 1); }},
        {"displayed as text",
         [](platform::PreferenceStore& s) {
             s.SetString("ConsentDisplayed", "1"), s.SetInt("AdConsent", 1);
         }},
        {"displayed 0",
         [](platform::PreferenceStore& s) { s.SetInt("ConsentDisplayed", 0), s.SetInt("AdConsent", 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(folder_ / "preferences.db");
        Launch();
        // The store is open once Launch returns, and the manager reads it during Boot, so the
        // values must go in between.
        c.store(Store());
        Boot();
        ExpectFlags(false);
        StepSeconds(2.0);
        EXPECT_TRUE(Shown(kDialog));
        EXPECT_FALSE(SdkStarted());
        ASSERT_TRUE(Click("DeclineButton"));
        // The new answer must replace the spoiled value, even one stored as text, so that all
        // three keys read back as integers.
        ExpectStored(0);
    }
}

TEST_F(ConsentManagerTest, ASecondPressStoresAgainMovesTheHandOverLaterAndTheMenuLoadsOnce) {
    LaunchAndBoot();
    StepSeconds(2.0);
    ASSERT_TRUE(Click("AcceptButton"));
    auto* manager = platform::FindObjectOfType<ConsentManager>();
    ASSERT_NE(manager, nullptr);
    StepSeconds(2.0);
    manager->SetConsentDecline();  // the dialog is gone; a late press still counts
    const double pressedAt = Now();
    ExpectStored(0);
    ExpectFlags(false);
    const double opened = StepUntilMenu(10.0);
    ASSERT_GE(opened, 0.0);
    // The first press came 2 s earlier. Had its wait of 6 s stayed in force, the menu would open
    // about 4 s after the second press and fail this bound.
    EXPECT_GE(opened - pressedAt, 6.0) << "the second arming counts from the second press";
    // Longer than a whole gate wait, so a first arming still running would show up as a second
    // load.
    StepSeconds(10.0);
    EXPECT_EQ(menuLoads.size(), 1u);
}

TEST_F(ConsentManagerTest, LoadNextSceneTwiceLoadsOnce) {
    Launch();
    Store().SetInt("ConsentDisplayed", 1);
    Store().SetInt("AdConsent", 0);
    Boot();
    Step();
    auto* manager = platform::FindObjectOfType<ConsentManager>();
    ASSERT_NE(manager, nullptr);
    // Both calls fall in the same frame, before the first load can have taken effect.
    manager->LoadNextScene();
    manager->LoadNextScene();
    // One second is far less than the gate's wait, so the direct call must open the menu without
    // it.
    EXPECT_GE(StepUntilMenu(1.0), 0.0);
    StepSeconds(2.0);
    EXPECT_EQ(menuLoads.size(), 1u);
}

TEST_F(ConsentManagerTest, WithoutAStartupGateTheAnswerOpensTheMenuAtOnce) {
    Launch();
    platform::Scenes().LoadScene(0);
    Step();  // built and awake; the manager starts in the next frame
    auto* manager = platform::FindObjectOfType<ConsentManager>();
    ASSERT_NE(manager, nullptr);
    // Must be cleared before the manager's first frame, so that it starts with no template to make
    // a gate from.
    manager->startupGateTemplate = nullptr;
    StepSeconds(2.0);
    EXPECT_EQ(platform::GameObject::Find(ConsentManager::kAutoGateName), nullptr);
    ASSERT_TRUE(Click("AcceptButton"));
    EXPECT_GE(StepUntilMenu(1.0), 0.0);
}

}  // namespace
}  // namespace game::testing
