/*
 * Sets up advertising for the scenes. Two functions work on the engine, installing the sandbox ad
 * network with analytics and registering the ad break popup's template; the Add functions then
 * create objects, attach the ad components and fill in their settings. RegisterAdTemplates belongs
 * before AddInterstitialController, which loads the template by the same name. Unit ids come from
 * AdSettings, loaded from the assets in each function that needs them.
 */
#include "scenes/AdPlacements.h"

#include "ads/AdBreakPopup.h"
#include "ads/AppOpenReturnAdsManager.h"
#include "ads/BannerController.h"
#include "ads/InterstitialController.h"
#include "ads/MRECAdvoraBanner.h"
#include "ads/QX_INIT.h"
#include "ads/ReliableSpinner.h"
#include "ads/Spinner.h"
#include "ads/TavloRevenueTracker.h"
#include "platform/ads/AdSettings.h"
#include "platform/ads/SandboxAdNetwork.h"
#include "platform/analytics/Analytics.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/ui/Image.h"
#include "rewards/AdManager.h"
#include "rewards/EventsScript.h"
#include "rewards/RewardManager.h"
#include "scenes/UiKit.h"

namespace scenes {

namespace {

// Above every menu and the main menu's screen fade, below the return-from-background cover.
constexpr int kAdBreakSortingOrder = 4500;

// Builds the popup on the given root. The component sits on the root and the visible part on a
// child panel, so the panel can be switched off without switching off the component that controls
// it.
void BuildAdBreakPopup(platform::GameObject& root) {
    ui::AddCanvas(root, kAdBreakSortingOrder);
    game::AdBreakPopup& popup = root.AddComponent<game::AdBreakPopup>();
    platform::GameObject& panel = ui::Backdrop(root, "AdBreak", ui::kBackdrop);
    platform::GameObject& notice = ui::Panel(panel, "Notice", {}, {760.0f, 380.0f});
    ui::Label(notice, "Title", "AD BREAK", {0.0f, 110.0f}, {700.0f, 90.0f}, 64);
    ui::Label(notice, "Message", "An ad starts in a moment", {0.0f, 20.0f}, {700.0f, 60.0f}, 34);
    platform::GameObject& wheel = ui::Element(notice, "AdBreakWheel", {0.0f, -100.0f}, {90.0f, 90.0f});
    wheel.AddComponent<platform::Image>().SetColor(ui::kAccent);
    wheel.AddComponent<game::Spinner>();
    // Hidden last, once its children are in place, so a new popup covers nothing until its panel
    // is activated through popupUI.
    panel.SetActive(false);
    popup.popupUI = panel;
}

}  // namespace

void InstallSandboxSdks(platform::Engine& engine, const std::filesystem::path& dataFolder) {
    // Reads the settings through the engine passed in, whereas the Add functions below go through
    // platform::Assets().
    platform::InstallAdSdk<platform::SandboxAdNetwork>(platform::AdSettings::Load(engine.Assets()));
    platform::InstallAnalytics({dataFolder / "analytics.jsonl", {}});
}

void RegisterAdTemplates(platform::Engine& engine) {
    engine.Assets().RegisterTemplate(kAdBreakPopupTemplate, BuildAdBreakPopup);
}

// The spinner is returned active; a caller that wants it hidden at first has to deactivate it or
// its panel.
platform::GameObject& AddLoadingSpinner(platform::GameObject& panel, platform::Vec2 position) {
    platform::GameObject& spinner = ui::Element(panel, "Spinner", position, {110.0f, 110.0f});
    spinner.AddComponent<platform::Image>().SetColor(ui::kAccent);
    spinner.AddComponent<game::ReliableSpinner>();
    return spinner;
}

void AddAdServices() {
    const platform::AdSettings settings = platform::AdSettings::Load(platform::Assets());
    // The return-ad manager wakes first, so that the service's start finds it and holds it off.
    platform::GameObject::Create("AppOpenReturnAdsManager").AddComponent<game::AppOpenReturnAdsManager>();
    game::QX_INIT& service = platform::GameObject::Create("AdvoraAdsService").AddComponent<game::QX_INIT>();
    // The key and ids are assigned after AddComponent has returned, so code that runs inside that
    // call would still see the defaults.
    service.QX_KEY = settings.appKey;
    service.INTERSTITIAL_AD_UNIT_ID = settings.interstitialAdUnitId;
    service.REWARDED_AD_UNIT_ID = settings.rewardedAdUnitId;
    service.BANNER_AD_UNIT_ID = settings.bannerAdUnitId;
    platform::GameObject::Create("TavloRevenueTracker").AddComponent<game::TavloRevenueTracker>();
}

// RewardManager pays the typed rewards, while EventsScript answers the named placements and leaves
// the typed ones alone, so the two can stand side by side without paying one video twice. A second
// RewardManager destroys its own object on waking, so the first keeps its waiting grants.
void AddRewardedDispatch() {
    platform::GameObject::Create("AdManager").AddComponent<game::AdManager>();
    platform::GameObject::Create("RewardManager").AddComponent<game::RewardManager>();
    platform::GameObject::Create("EventsScript").AddComponent<game::EventsScript>();
}

void AddInterstitialController() {
    game::InterstitialController& controller =
        platform::GameObject::Create("InterstitialController").AddComponent<game::InterstitialController>();
    controller.adBreakPopupPrefab = platform::Assets().LoadTemplate(kAdBreakPopupTemplate);
}

void AddTopBanner() {
    platform::GameObject::Create("BannerController").AddComponent<game::BannerController>();
}

void AddMediumRectangleBanner(platform::Vec2 screenPosition) {
    game::MRECAdvoraBanner& banner =
        platform::GameObject::Create("MRECAdvoraBanner").AddComponent<game::MRECAdvoraBanner>();
    // This banner has its own unit id, which AddAdServices does not pass to the service, so the
    // settings are loaded again here.
    banner.adUnitId = platform::AdSettings::Load(platform::Assets()).mrecAdUnitId;
    banner.screenPosition = screenPosition;
}

}  // namespace scenes
