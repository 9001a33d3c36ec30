/*
 * Checks the privacy screen and the spinning image on a launched engine. The screen's status text
 * must match the stored answer, and opting out must update the store, the text and the ad
 * network's flags in the same call, whether or not the ad service exists. The policy link is
 * caught by a replacement opener, and the spinner is measured against game time. A test that calls
 * Launch() again must build its objects anew, because they belonged to the previous engine.
 */
#include "ads/QX_INIT.h"
#include "platform/device/Device.h"
#include "startup/ImageRotation.h"
#include "startup/PrivacyPolicy.h"

#include "StartupTestSupport.h"

#include <string>

namespace game::testing {
namespace {

class PrivacyPolicyTest : public StartupTest {
  protected:
    PrivacyPolicyTest() { Launch(); }

    // The screen as a scene places it, opened now.
    PrivacyPolicy& OpenScreen() {
        platform::GameObject& screen = platform::GameObject::Create("PrivacyScreen");
        PrivacyPolicy& policy = screen.AddComponent<PrivacyPolicy>();
        // Assigned before the first frame, so the screen has its text when it starts. The returned
        // reference is good only until the next Launch().
        policy.ConsentStatus = platform::GameObject::Create("Status").AddComponent<platform::Text>();
        Step();
        return policy;
    }
    static std::string Status(const PrivacyPolicy& policy) { return policy.ConsentStatus->text(); }
    void AddAdService() {
        QX_INIT& service = platform::GameObject::Create("Ads").AddComponent<QX_INIT>();
        // The key is set before the frame in which the service starts.
        service.QX_KEY = "key";
        Step();
    }
};

TEST_F(PrivacyPolicyTest, TheScreenShowsTheStoredAnswer) {
    struct Case {
        const char* what;
        int displayed;  // -1: not stored
        int consent;
        const char* status;
    };
    // The last entry shows that a stored consent of 1 does not count when the dialog is not marked
    // as answered.
    for (const Case& c : {Case{"accepted", 1, 1, PrivacyPolicy::kConsented},
                          Case{"declined or opted out", 1, 0, PrivacyPolicy::kUnconsented},
                          Case{"never asked (remote switch off)", -1, -1, PrivacyPolicy::kUnconsented},
                          Case{"consent without an answer", 0, 1, PrivacyPolicy::kUnconsented}}) {
        SCOPED_TRACE(c.what);
        Launch();
        if (c.displayed >= 0) Store().SetInt("ConsentDisplayed", c.displayed);
        if (c.consent >= 0) Store().SetInt("AdConsent", c.consent);
        EXPECT_EQ(Status(OpenScreen()), c.status);
    }
}

TEST_F(PrivacyPolicyTest, AnOptOutIsStoredAndReachesTheSdkAtOnceWithOrWithoutTheAdService) {
    for (bool withService : {true, false}) {
        SCOPED_TRACE(withService ? "ad service" : "no ad service");
        std::filesystem::remove(folder_ / "preferences.db");
        Launch();
        Store().SetInt("ConsentDisplayed", 1);
        Store().SetInt("AdConsent", 1);
        Store().SetInt("OrvelConsent", 1);
        if (withService) AddAdService();
        PrivacyPolicy& policy = OpenScreen();
        ASSERT_EQ(Status(policy), PrivacyPolicy::kConsented);
        // The second press starts from an already withdrawn consent and must leave everything as
        // the first one did.
        for (int press = 0; press < 2; ++press) {
            policy.OptOutFromAds();
            EXPECT_EQ(network().gdprConsent(), false);
            EXPECT_EQ(network().ccpaOptOut(), true);
            EXPECT_EQ(Status(policy), PrivacyPolicy::kUnconsented);
            EXPECT_EQ(Store().GetInt("AdConsent", -1), 0);
            EXPECT_EQ(Store().GetInt("ConsentDisplayed", -1), 1);
            EXPECT_EQ(Store().GetInt("OrvelConsent", -1), 0);
        }
        // The withdrawal is final: the next launch's ad service starts without consent.
        Launch();
        // The service runs before the screen is opened, so the flags checked next come from the
        // service reading the store and not from the screen.
        AddAdService();
        EXPECT_EQ(network().gdprConsent(), false);
        EXPECT_EQ(network().ccpaOptOut(), true);
        EXPECT_EQ(Status(OpenScreen()), PrivacyPolicy::kUnconsented);
    }
}

TEST_F(PrivacyPolicyTest, ThePolicyLinkGoesToTheSystemOpener) {
    std::vector<std::vector<std::string>> opened;
    // Records each command and reports success, so nothing is really opened. It refers to a local
    // list, which is why the opener is reset before the test ends.
    platform::Device::SetOpener([&](const std::vector<std::string>& command) {
        opened.push_back(command);
        return true;
    });
    PrivacyPolicy& policy = OpenScreen();
    policy._PolicyUrl = "https://example.org/privacy";
    policy.OpenPolicy();
    policy._PolicyUrl = "";
    policy.OpenPolicy();  // an empty address is the platform's to refuse
    platform::Device::SetOpener(nullptr);
    // Two calls but one recorded command: the empty address did not reach the opener.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].back(), "https://example.org/privacy");
}

TEST_F(PrivacyPolicyTest, TheSpinnerTurnsAboutZInGameTime) {
    platform::GameObject& spinner = platform::GameObject::Create("Spinner");
    spinner.transform().SetEulerAngles({10.0f, 0.0f, 0.0f});
    spinner.AddComponent<ImageRotation>();
    Step();  // its first update
    const float startZ = spinner.transform().eulerAngles().z;
    Step(4);  // half a second
    // 4 frames of 0.125 s are 0.5 s, and 25 degrees in that time means 50 degrees per second.
    EXPECT_NEAR(spinner.transform().eulerAngles().z - startZ, 25.0f, 1e-3f);
    EXPECT_NEAR(spinner.transform().eulerAngles().x, 10.0f, 1e-3f);
    platform::Time::SetTimeScale(0.0f);
    const float frozenZ = spinner.transform().eulerAngles().z;
    // Real time moves on by 1 s while game time stands still, so the angle must not change.
    Step(8);
    EXPECT_NEAR(spinner.transform().eulerAngles().z, frozenZ, 1e-4f);
}

}  // namespace
}  // namespace game::testing
