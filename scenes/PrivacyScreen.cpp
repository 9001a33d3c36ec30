#include "scenes/PrivacyScreen.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/RectTransform.h"
#include "scenes/UiBinding.h"
#include "scenes/UiKit.h"
#include "startup/PrivacyPolicy.h"
#include "startup/RemoteConfigsHandler.h"

namespace scenes {

using platform::GameObject;

namespace {
constexpr const char* kPolicyUrl = "https://highway-racer.example/privacy";
}

void AddPrivacyScreen(GameObject& menuCanvas) {
    GameObject& canvas = GameObject::Create("PrivacyCanvas");
    ui::AddCanvas(canvas, ui::kPrivacySortingOrder);
    // In the main menu's top bar, between its options and credits buttons, on the menu's own canvas: it
    // fades and locks with the menu while a staged ad takes the menu away.
    platform::Button& open = ui::MakeButton(menuCanvas, "PrivacyButton", "PRIVACY", {-570.0f, ui::kTopBarY},
                                            {230.0f, ui::kTopBarHeight});

    GameObject& screen = ui::Element(canvas, "PrivacyScreen", {}, {});
    screen.GetComponent<platform::RectTransform>()->StretchToParent();
    ui::Backdrop(screen, "Backdrop", ui::kBackdrop);
    GameObject& panel = ui::Panel(screen, "Panel", {}, {1100.0f, 620.0f});
    ui::Label(panel, "Title", "PRIVACY", {0.0f, 220.0f}, {1000.0f, 80.0f}, 52);
    game::PrivacyPolicy& policy = screen.AddComponent<game::PrivacyPolicy>();
    policy._PolicyUrl = kPolicyUrl;
    policy.ConsentStatus = ui::Label(panel, "ConsentStatus", "", {0.0f, 80.0f}, {1000.0f, 80.0f}, 36);
    UiBinding::OnClick(
        ui::MakeButton(panel, "PolicyButton", "PRIVACY POLICY", {-260.0f, -80.0f}, {460.0f, 100.0f}), policy,
        [](game::PrivacyPolicy& privacy) { privacy.OpenPolicy(); });
    UiBinding::OnClick(ui::MakeButton(panel, "OptOutButton", "WITHDRAW CONSENT", {260.0f, -80.0f},
                                      {460.0f, 100.0f}, ui::kAccent),
                       policy, [](game::PrivacyPolicy& privacy) { privacy.OptOutFromAds(); });

    const platform::Ref<GameObject> target = screen;
    UiBinding::OnClick(ui::MakeButton(panel, "BackButton", "BACK", {0.0f, -230.0f}, {300.0f, 90.0f}), policy,
                       [target](game::PrivacyPolicy&) { target->SetActive(false); });
    // The opening button's binding sits outside the screen, so it works while the screen is hidden.
    UiBinding::OnClick(open, policy, [target](game::PrivacyPolicy&) { target->SetActive(true); });
    screen.SetActive(false);
}

void AddRemotePlacementSwitches() {
    GameObject::Create("RemoteConfigsHandler").AddComponent<game::RemoteConfigsHandler>();
}

}  // namespace scenes
