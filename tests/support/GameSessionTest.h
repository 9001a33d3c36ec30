#pragma once

#include "game/IShowroom.h"
#include "platform/ads/ScriptedAdNetwork.h"
#include "platform/calendar/DeviceCalendar.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/GameSetup.h"
#include "scenes/RaceScenario.h"

#include "tests/support/TempFolder.h"
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace test_support {

// The whole game as a player meets it: scenes opened through the build list, presses routed by the UI
// event system to whatever lies where the pointer lands, and the ad SDK scripted by the test, which
// delivers each video's notifications in the order a network sends them. The store is a file of the
// test's own, so Relaunch() is the game started again: the session's state starts clean, the stored
// progress and the device's clock stay.
class GameSessionTest : public ::testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 64.0;

    GameSessionTest() { Launch(); }
    ~GameSessionTest() override { engine_.reset(); }

    void Relaunch() {
        Quit();
        Launch();
        platform::DeviceCalendar::Clock().SetUtcNow(deviceTime_);
    }
    // Ends the session as quitting the game does.
    void Quit() {
        if (!engine_) return;
        deviceTime_ = platform::DeviceCalendar::Clock().UtcNow();
        engine_.reset();
    }

    platform::Engine& engine() { return *engine_; }
    platform::ScriptedAdNetwork& network() { return *network_; }
    platform::PreferenceStore& store() { return engine_->Preferences(); }

    void Frames(int count) {
        for (int frame = 0; frame < count; ++frame) engine_->Step(kFrame);
    }

    // Loads a scene of the build list and lets it start; the ad SDK answers the first initialisation.
    void Open(const std::string& scene) {
        engine_->Scenes().LoadScene(scene);
        Frames(2);
        if (!sdkReady_ && network_->initializations().size() > 0) {
            network_->ReportInitialized({});
            sdkReady_ = true;
            Frames(1);
        }
    }

    // Today's daily reward counts as claimed, so that its popup does not open over the garage.
    void ClaimedTodaysDailyReward() {
        store().SetInt("RewardOpenedToday", 1);
        store().SetString("DailyCarouselTime", platform::DeviceCalendar::CurrentCulture().FormatDateTime(
                                                   platform::DeviceCalendar::Clock().Now()));
    }

    // The object at `path` below the main menu's canvas, or below the root object named by the path's
    // first part when no canvas holds it.
    static platform::GameObject& Find(const std::string& path) {
        if (platform::GameObject* canvas = platform::GameObject::Find("TZ_MainMenuCanvas")) {
            if (platform::Transform* found = canvas->transform().Find(path)) return found->gameObject();
        }
        const std::size_t slash = path.find('/');
        if (platform::GameObject* root = platform::GameObject::Find(path.substr(0, slash))) {
            if (slash == std::string::npos) return *root;
            if (platform::Transform* found = root->transform().Find(path.substr(slash + 1)))
                return found->gameObject();
        }
        throw std::runtime_error("nothing at " + path);
    }

    static bool Shown(const std::string& path) {
        try {
            return Find(path).activeInHierarchy();
        } catch (const std::runtime_error&) {
            return false;
        }
    }

    static std::string TextOf(const std::string& path) {
        const platform::Text* label = Find(path).GetComponent<platform::Text>();
        return label != nullptr ? label->text() : std::string();
    }

    // A press and release at `at` (fractions of the element's width and height from its lower left
    // corner), then a frame. The element must be what the pointer meets there.
    void Tap(const platform::GameObject& element, platform::Vec2 at = {0.5f, 0.5f}) {
        TapAt(element, element.GetComponent<platform::RectTransform>()->ShownPoint(at));
    }
    void Tap(const std::string& path, platform::Vec2 at = {0.5f, 0.5f}) { Tap(Find(path), at); }

    // Taps `element` at a screen point, after checking that the element, or something on it, is the
    // top-most target there.
    void TapAt(const platform::GameObject& element, platform::Vec2 point) {
        const platform::Graphic* hit = platform::EventSystem::Current().Raycast(point);
        ASSERT_NE(hit, nullptr) << "nothing to press at " << element.name();
        ASSERT_TRUE(Within(hit->gameObject(), element))
            << "the press meant for " << element.name() << " lands on " << hit->gameObject().name();
        platform::EventSystem::Current().Click(point);
        Frames(1);
    }

    // Taps the element once it can take the press (a staged interstitial takes the menu away for a
    // few seconds, as the daily reward's skip button waits): up to `frames` frames.
    void TapWhenReady(const std::string& path, int frames = 64 * 30) {
        for (int frame = 0; frame < frames && !Pressable(path); ++frame) Frames(1);
        Tap(path);
    }

    // Browses the garage's cars with the next arrow until car `car` is on display.
    void ShowCar(int car) {
        for (int press = 0; press < 10 && DisplayedCar() != car; ++press)
            TapWhenReady("CarSelection/NextCar");
        ASSERT_EQ(DisplayedCar(), car);
    }

    // From the car selection to a road, as a player goes: play, no nitro offer, one-way, the road.
    void GoRacing(const std::string& road) {
        TapWhenReady("CarSelection/Play");
        if (Shown("NitroOffer/NitroOfferPopup")) Tap("NitroOffer/NitroOfferPopup/NoThanks");
        Tap("Mod Selection/Mode0");
        Tap("SceneSelection/" + road);
        for (int frame = 0; frame < 60 && engine_->Scenes().ActiveScene().name != road; ++frame) Frames(1);
        ASSERT_EQ(engine_->Scenes().ActiveScene().name, road);
        Frames(2);
    }

    // Through the race's pause menu, or once the run has ended (and the pause button has gone) its end
    // menu, back to the garage.
    void BackToTheGarage(const std::string& garage) {
        const std::string mainMenu =
            "TZ_RaceMenus/TZ_UIOptionsHandler/PausedMenu/PausedButtons/MainMenuButton";
        const std::string pause = "TZ_RaceMenus/PauseButton";
        if (!Shown(mainMenu) && Shown(pause)) TapWhenReady(pause);
        TapWhenReady(mainMenu);
        for (int frame = 0; frame < 60 && engine_->Scenes().ActiveScene().name != garage; ++frame) Frames(1);
        ASSERT_EQ(engine_->Scenes().ActiveScene().name, garage);
        Frames(2);
    }

    // A shop tile's face: the part of the tile above its price strip.
    void TapFace(const std::string& tile) {
        const platform::GameObject& face = Find(tile);
        const platform::Rect area = face.GetComponent<platform::RectTransform>()->screenRect();
        float top = area.max.y;
        float bottom = area.min.y;
        if (const platform::Transform* strip = face.transform().Find("Buy");
            strip != nullptr && strip->gameObject().activeInHierarchy())
            bottom = strip->gameObject().GetComponent<platform::RectTransform>()->screenRect().max.y;
        TapAt(face, {(area.min.x + area.max.x) * 0.5f, (top + bottom) * 0.5f});
    }
    void TapStrip(const std::string& tile) { Tap(tile + "/Buy"); }

    int Coins() const { return engine_->Preferences().GetInt("Currency", 0); }

    // The SDK's rewarded video, reported loaded: the game has a video ready.
    platform::RewardedAd& VideoReady() {
        platform::RewardedAd* ad = network_->rewarded();
        if (ad == nullptr) throw std::runtime_error("the game made no rewarded video");
        ad->ReportLoaded(ad->Info());
        return *ad;
    }
    // The notifications of a video watched to its end, in one of the orders networks send them.
    enum class Order { RewardedThenClosed, ClosedThenRewarded };
    void Watch(platform::RewardedAd& ad, Order order = Order::RewardedThenClosed) {
        ad.ReportDisplayed(ad.Info());
        if (order == Order::RewardedThenClosed) ad.ReportRewarded(ad.Info(), {"coins", 1});
        ad.ReportClosed(ad.Info());
        if (order == Order::ClosedThenRewarded) ad.ReportRewarded(ad.Info(), {"coins", 1});
        Frames(1);
    }

    platform::LogCapture log;

  private:
    static int DisplayedCar() {
        const platform::GameObject* handler = platform::GameObject::Find("TZ_MainMenu Handler");
        const auto* showroom = handler != nullptr ? handler->GetComponent<game::IShowroom>() : nullptr;
        return showroom != nullptr ? showroom->DisplayedCarIndex() : -1;
    }

    static bool Pressable(const std::string& path) {
        if (!Shown(path)) return false;
        const platform::GameObject& element = Find(path);
        const platform::Rect area = element.GetComponent<platform::RectTransform>()->screenRect();
        const platform::Graphic* hit = platform::EventSystem::Current().Raycast((area.min + area.max) * 0.5f);
        if (hit == nullptr || !Within(hit->gameObject(), element)) return false;
        for (const platform::Transform* at = &element.transform(); at != nullptr; at = at->parent()) {
            if (const auto* button = at->gameObject().GetComponent<platform::Button>())
                return button->IsInteractable();
        }
        return true;
    }

    static bool Within(const platform::GameObject& object, const platform::GameObject& element) {
        for (const platform::Transform* at = &object.transform(); at != nullptr; at = at->parent()) {
            if (&at->gameObject() == &element) return true;
        }
        return false;
    }

    void Launch() {
        engine_ = std::make_unique<platform::Engine>(
            platform::Engine::Options{platform::PreferenceStore::OpenFile(folder_.path() / "preferences.db"),
                                      scenes::ShippedAssetFolder()});
        network_ = &platform::InstallAdSdk<platform::ScriptedAdNetwork>();
        scenes::SetUpGame(*engine_);
        platform::DeviceCalendar::SetCurrentCulture(platform::Culture::Invariant());
        platform::DeviceCalendar::Clock().SetZone(platform::TimeZoneRule::Utc());
        platform::DeviceCalendar::Clock().SetUtcNow(*platform::DateTime::FromParts(2026, 12, 26, 12, 0, 0));
        sdkReady_ = false;
    }

    TempFolder folder_;
    std::unique_ptr<platform::Engine> engine_;
    platform::DateTime deviceTime_;
    platform::ScriptedAdNetwork* network_ = nullptr;
    bool sdkReady_ = false;
};

}  // namespace test_support
