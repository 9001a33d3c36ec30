/*
 * Checks two banner components against a fake ad network that records the loads, shows and hides
 * of each banner. BannerController works through the ad service, so its tests choose whether
 * ReadyService comes before or after the controller is added. MRECAdvoraBanner gets its banner
 * here without that call, after a single frame. Both must respect the remove-ads setting and
 * destroy their banner together with their object, which takes a Step after Destroy to come into
 * effect.
 */
#include "ads/BannerController.h"
#include "ads/MRECAdvoraBanner.h"

#include "AdsTestSupport.h"

namespace game::testing {
namespace {

using BannerControllerTest = AdsTest;

BannerController& AddController(const char* name = "Banner") {
    return platform::GameObject::Create(name).AddComponent<BannerController>();
}

TEST_F(BannerControllerTest, AControllerEnabledBeforeTheServiceRequestsTheBannerInTheFirstFrameAfterIt) {
    AddController();
    Step(3);
    ReadyService();
    // The service becoming ready does not request anything by itself; the waiting controller
    // notices it in its next frame and loads once.
    EXPECT_EQ(network.banner(), nullptr);
    Step();
    ASSERT_NE(network.banner(), nullptr);
    EXPECT_EQ(network.CallsOf(*network.banner()).loads, 1);
}

TEST_F(BannerControllerTest, WithTheServiceThereTheBannerIsRequestedAtEnabling) {
    ReadyService();
    AddController();
    // No Step comes first: when the service is there already, the request is made while the
    // component is being added.
    ASSERT_NE(network.banner(), nullptr);
    EXPECT_EQ(network.CallsOf(*network.banner()).loads, 1);
}

TEST_F(BannerControllerTest, AControllerDisabledBeforeTheServiceExistsNeverRequestsABanner) {
    BannerController& controller = AddController();
    Step();
    // Disabling has to end the wait for the service; otherwise one of the five frames below would
    // request a banner nobody wants.
    controller.SetEnabled(false);
    ReadyService();
    Step(5);
    EXPECT_EQ(network.banner(), nullptr);
}

TEST_F(BannerControllerTest, WithRemoveAdsNoBannerIsRequested) {
    SetRemoveAds(true);
    ReadyService();
    AddController();
    Step(5);
    EXPECT_EQ(network.banner(), nullptr);
}

TEST_F(BannerControllerTest, DisablingHidesTheBannerAndLeavingTheSceneDestroysIt) {
    ReadyService();
    BannerController& controller = AddController();
    platform::BannerAd& banner = *network.banner();
    banner.ReportLoaded(banner.Info());
    // Disabling only hides the banner, so it still exists afterwards. Destroying the controller's
    // object is what gives it up.
    controller.SetEnabled(false);
    EXPECT_EQ(network.CallsOf(banner).hides, 1);
    EXPECT_FALSE(banner.IsDestroyed());
    platform::Destroy(controller.gameObject());
    Step();
    EXPECT_TRUE(banner.IsDestroyed());
}

TEST_F(BannerControllerTest, TheCrashRemovesTheBannerAndALaterControllerMakesANewOne) {
    ReadyService();
    BannerController& controller = AddController();
    platform::BannerAd& first = *network.banner();
    // Takes effect within the call, without a Step, and leaves the controller itself in place.
    controller.DestroyBanner();
    EXPECT_TRUE(first.IsDestroyed());
    AddController("Next scene's banner");
    // The network's list keeps the destroyed banner too, so two entries mean that one new banner
    // was made.
    ASSERT_EQ(network.banners().size(), 2u);
    EXPECT_EQ(network.CallsOf(*network.banner()).loads, 1);
}

TEST_F(BannerControllerTest, SceneControlsLoadAndShowThroughTheService) {
    ReadyService();
    BannerController& controller = AddController();
    platform::BannerAd& banner = *network.banner();
    banner.ReportLoaded(banner.Info());
    controller.LoadBanner();
    // The first load came from enabling the controller and the second from this explicit call.
    EXPECT_EQ(network.CallsOf(banner).loads, 2);
    controller.ShowBanner();
    EXPECT_EQ(network.CallsOf(banner).shows.size(), 1u);
}

class MRECAdvoraBannerTest : public AdsTest {
  protected:
    MRECAdvoraBanner& AddBanner() {
        return platform::GameObject::Create("MREC").AddComponent<MRECAdvoraBanner>();
    }
};

TEST_F(MRECAdvoraBannerTest,
       TheDefaultIdentifierStillLoadsAMediumRectangleAtTheScreenPointAndAFailureIsLoggedOnce) {
    AddBanner();
    Step();
    ASSERT_NE(network.banner(), nullptr);
    platform::BannerAd& banner = *network.banner();
    EXPECT_EQ(banner.adUnitId(), "your_mrec_ad_unit_id");
    EXPECT_EQ(banner.configuration().size, platform::BannerSize::MediumRectangle);
    EXPECT_EQ(banner.configuration().position, platform::BannerPosition::ScreenPoint);
    EXPECT_EQ(banner.configuration().screenPoint, platform::Vec2(50.0f, 100.0f));
    EXPECT_EQ(network.CallsOf(banner).loads, 1);
    banner.ReportLoadFailed({204, "No fill"});
    // A retry would show up within these 200 frames as a second load or another error line.
    // Neither may appear, so one failed load stays a single attempt.
    Step(200);
    EXPECT_EQ(log.Lines(platform::LogLevel::Error),
              std::vector<std::string>{"❌ Banner failed: No fill (code 204)"});
    EXPECT_EQ(network.CallsOf(banner).loads, 1);
    // Reports that arrive after the failure are still handled, each with its own log line and in
    // the order they came.
    banner.ReportLoaded(banner.Info());
    banner.ReportDisplayed(banner.Info());
    banner.ReportClicked(banner.Info());
    EXPECT_EQ(log.Lines(platform::LogLevel::Info),
              (std::vector<std::string>{"✅ Banner loaded", "👀 Banner displayed", "📲 Banner clicked"}));
}

TEST_F(MRECAdvoraBannerTest, RemoveAdsKeepsItOffAndRemovesItWhenSetDuringTheRun) {
    SetRemoveAds(true);
    AddBanner();
    Step(3);
    EXPECT_EQ(network.banner(), nullptr);

    // The setting is read again for a component added later, so clearing it lets this one load a
    // banner.
    SetRemoveAds(false);
    MRECAdvoraBanner& shown = AddBanner();
    Step();
    ASSERT_NE(network.banner(), nullptr);
    SetRemoveAds(true);
    // The component checks the setting while it runs, so one frame after the change is enough to
    // remove a banner already requested.
    Step();
    EXPECT_TRUE(network.banner()->IsDestroyed());
    // The banner is gone by now, so this covers destroying a component that has nothing left to
    // release.
    platform::Destroy(shown.gameObject());
    Step();
}

TEST_F(MRECAdvoraBannerTest, DestroyingTheComponentDestroysItsBanner) {
    MRECAdvoraBanner& component = AddBanner();
    Step();
    platform::Destroy(component.gameObject());
    Step();
    EXPECT_TRUE(network.banner()->IsDestroyed());
}

}  // namespace
}  // namespace game::testing
