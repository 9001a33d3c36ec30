/*
 * Runs a ConsentController in a small hand-built scene and checks what a declined or an already
 * stored answer does to the window, the preference store, the ad network's flags and the next
 * scene. The fixture launches the engine in its constructor, so a test can fill the store first
 * and then call Place(), which builds the objects and runs one frame. The last test needs no scene
 * objects and checks the shape of generated user ids.
 */
#include "platform/engine/SceneManager.h"
#include "startup/ConsentController.h"

#include "StartupTestSupport.h"

#include <algorithm>
#include <string>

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
        // Starts hidden, so a window that is visible after Place() was opened by the controller.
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
    // 20 frames of 0.125 s give the load 2.5 s to finish.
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
    auto lower = [](char c) { return c >= 'a' && c <= 'z'; };
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    for (int draw = 0; draw < 50; ++draw) {
        const std::string id = ConsentController::GenerateUserId();
        // 5 letters + 1 dash + 10 digits = 16. This check stops the test on failure because the
        // lines below index into the string and would run past the end of a shorter one.
        ASSERT_EQ(id.size(), 16u) << id;
        EXPECT_TRUE(std::all_of(id.begin(), id.begin() + 5, lower)) << id;
        EXPECT_EQ(id[5], '-') << id;
        EXPECT_TRUE(std::all_of(id.begin() + 6, id.end(), digit)) << id;
    }
}

}  // namespace
}  // namespace game::testing
