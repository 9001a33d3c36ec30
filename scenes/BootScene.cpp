/*
 * Builds the first scene: ad services, consent dialog, loading screen and the manager that ties
 * them together. The dialog and the loading screen are built in full, hidden, and handed to the
 * ConsentManager, whose fields are the link through which they are shown later.
 * RegisterBootTemplates has to run before BuildBootScene, which loads the start-up gate's template
 * by the same name.
 */
#include "scenes/BootScene.h"

#include "ads/AdvoraAdsService.h"
#include "ads/AppStartInterstitial.h"
#include "platform/engine/AssetLibrary.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/ui/Image.h"
#include "scenes/AdPlacements.h"
#include "scenes/UiBinding.h"
#include "scenes/UiKit.h"
#include "startup/ConsentManager.h"
#include "startup/ImageRotation.h"

namespace scenes {

using platform::GameObject;

namespace {

// Needs the manager to exist already, because both buttons are bound to it: ACCEPT calls
// SetConsentAccept and DECLINE calls SetConsentDecline. The window is returned so that the caller
// can store it in the manager.
GameObject& BuildConsentWindow(game::ConsentManager& manager) {
    GameObject& window = GameObject::Create("ConsentWindow");
    ui::AddCanvas(window, 20);
    ui::Backdrop(window, "Backdrop", ui::kBackdrop);
    GameObject& panel = ui::Panel(window, "Panel", {}, {1100.0f, 620.0f});
    ui::Label(panel, "Title", "YOUR PRIVACY", {0.0f, 220.0f}, {1000.0f, 80.0f}, 52);
    ui::Label(
        panel, "Message",
        "We show ads to keep the game free.\nMay our ad partners use your data\nto show you ads that suit "
        "you?\nYou can withdraw it later in the privacy screen.",
        {0.0f, 40.0f}, {980.0f, 240.0f}, 32);
    UiBinding::OnClick(
        ui::MakeButton(panel, "AcceptButton", "ACCEPT", {240.0f, -200.0f}, {400.0f, 100.0f}, ui::kAccent),
        manager, [](game::ConsentManager& consent) { consent.SetConsentAccept(); });
    UiBinding::OnClick(
        ui::MakeButton(panel, "DeclineButton", "DECLINE", {-240.0f, -200.0f}, {400.0f, 100.0f}), manager,
        [](game::ConsentManager& consent) { consent.SetConsentDecline(); });
    window.SetActive(false);
    return window;
}

GameObject& BuildLoadingScreen() {
    // Takes the name from AppStartInterstitial's own constant, so that the screen and the gate
    // cannot drift apart when it is renamed.
    GameObject& screen = GameObject::Create(game::AppStartInterstitial::kLoadingScreenName);
    ui::AddCanvas(screen, 30);
    ui::Backdrop(screen, "Backdrop", {0.05f, 0.06f, 0.09f, 1.0f});
    ui::Label(screen, "Loading", "LOADING", {0.0f, -160.0f}, {600.0f, 80.0f}, 48);
    GameObject& spinner = ui::Element(screen, "Spinner", {0.0f, 20.0f}, {120.0f, 120.0f});
    spinner.AddComponent<platform::Image>().SetColor(ui::kAccent);
    spinner.AddComponent<game::ImageRotation>();
    screen.SetActive(false);
    return screen;
}

}  // namespace

void RegisterBootTemplates(platform::Engine& engine) {
    // Only the recipe is stored here; the lambda adds the gate component to whatever root object
    // the asset library passes it.
    engine.Assets().RegisterTemplate(
        kStartupGateTemplate, [](GameObject& root) { root.AddComponent<game::AppStartInterstitial>(); });
}

void BuildBootScene() {
    AddAdServices();
    // Created before the dialog and the loading screen, then filled in; its three fields are still
    // unset while AddComponent runs.
    game::ConsentManager& manager = GameObject::Create("ConsentManager").AddComponent<game::ConsentManager>();
    manager.ConsentWindow = BuildConsentWindow(manager);
    manager.LoadingScreen = BuildLoadingScreen();
    manager.startupGateTemplate = platform::Assets().LoadTemplate(kStartupGateTemplate);
}

}  // namespace scenes
