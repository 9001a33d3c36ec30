#include "platform/engine/SceneManager.h"
#include "startup/ConsentController.h"

#include "StartupTestSupport.h"

#include <regex>

namespace game::testing {
namespace {

class ConsentControllerTest : public StartupTest {
  protected:
    ConsentControllerTest() {
        Launch();
        platform::Scenes().AddToBuild("OldBoot", [] {});
        platform::Scenes().AddToBuild("Next", [] { platform::GameObject::Create("NextRoot"); });
    }
    ConsentController& Place() {
        platform::GameObject& window = platform::GameObject::Create("Window");
        window.SetActive(false);
        ConsentController& controller =
            platform::GameObject::Create("Consent").AddComponent<ConsentController>();
        controller.ConsentWindow = window;
        controller.sceneNameToLoad = "Next";
        Step();
        return controller;
    }
};

TEST_F(ConsentControllerTest, WithoutAnAnswerItAsksAndTheAnswerIsStoredAppliedAndLoadsTheScene) {
    ConsentController& controller = Place();
    EXPECT_TRUE(Shown("Window"));
    controller.SetConsentDecline();
    EXPECT_FALSE(Shown("Window"));
    EXPECT_EQ(Store().GetInt("AdConsent", -1), 0);
    EXPECT_EQ(Store().GetInt("ConsentDisplayed", -1), 1);
    EXPECT_EQ(Store().GetInt("OrvelConsent", -1), 0);
    EXPECT_EQ(network().gdprConsent(), false);
    EXPECT_EQ(network().ccpaOptOut(), true);
    Step(20);
    EXPECT_TRUE(Shown("NextRoot"));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Info, "Scene load complete!"));
}

TEST_F(ConsentControllerTest, AStoredAnswerLoadsTheSceneWithoutTheDialog) {
    Store().SetInt("ConsentDisplayed", 1);
    Store().SetInt("AdConsent", 1);
    Place();
    EXPECT_FALSE(Shown("Window"));
    Step(20);
    EXPECT_TRUE(Shown("NextRoot"));
}

TEST_F(ConsentControllerTest, TheUserIdIsFiveLowercaseLettersADashAndTenDigits) {
    const std::regex shape("[a-z]{5}-[0-9]{10}");
    for (int draw = 0; draw < 50; ++draw)
        EXPECT_TRUE(std::regex_match(ConsentController::GenerateUserId(), shape));
}

}  // namespace
}  // namespace game::testing
