#include "AdSceneTest.h"

namespace scenes::ad_testing {
namespace {

using TopBannerTest = AdSceneTest;

// A banner controller disabled and enabled again (as a scene control may do) asks for its banner
// again, and the banner, which displays on load, is on the screen once loaded.
TEST_F(TopBannerTest, AControllerEnabledAgainHasItsBannerOnTheScreenOnceItLoads) {
    OpenMainMenu();
    platform::BannerAd* banner = TopBanner();
    ASSERT_NE(banner, nullptr);
    banner->ReportLoaded(banner->Info());
    EXPECT_TRUE(banner->IsReady() && !banner->IsHidden()) << "on the screen";

    const platform::Ref<platform::GameObject> controller = platform::GameObject::Find("BannerController");
    ASSERT_TRUE(controller);
    controller->SetActive(false);
    StepFrames(1);
    EXPECT_TRUE(banner->IsHidden());

    controller->SetActive(true);
    StepFrames(1);
    ASSERT_EQ(network.CallsOf(*banner).loads, 2) << "the same banner object is loaded again";
    banner->ReportLoaded(banner->Info());
    EXPECT_FALSE(banner->IsHidden()) << "displayed on load";
    EXPECT_EQ(network.CallsOf(*banner).hides, 1) << "and not hidden by the service";
}

}  // namespace
}  // namespace scenes::ad_testing
