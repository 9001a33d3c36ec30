/*
 * Plays a visit to the garage through the screen alone: it reads labels, presses buttons where a
 * player would and steps the session for the results to show. Visit collects the coins on offer,
 * chooses and tunes a car and starts the race; ReturnFromRace later leads back from the end menu.
 * Presses go through PressAt, which waits until the button can be reached. Success is mostly
 * judged by what the screen shows afterwards, such as a changed balance or a vanished price strip,
 * and the outcome goes into `report_`.
 */
#include "app/GarageVisit.h"

#include "ads/MainMenuReturnInterController.h"
#include "ads/QX_INIT.h"
#include "app/GameBounds.h"
#include "app/Session.h"
#include "game/StoredValues.h"
#include "game/TZ_PlayerCars.h"
#include "platform/core/Log.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "race/TZ_UIOptionsHandler.h"
#include "rewards/DailyRewardCarousel.h"
#include "scenes/MainMenuScene.h"
#include "scenes/RaceScene.h"

#include <fmt/format.h>

#include <charconv>
#include <utility>

namespace app {

namespace {

// Ends in a slash because it is only a prefix for longer paths; the daily reward's path has none,
// as the window itself is looked up too.
constexpr const char* kCustomisation = "TZ_ModHandler/ModCarPanel/";
constexpr const char* kDailyReward = "DailyReward/Popup/Window";
// How long a player waits for a video to load before going on without it (the game sets no bound).
constexpr StageBudget kVideoLoadPatience{10.0, 0.0, 0};

// Paths are relative to the main menu's canvas, so nothing is found while that canvas does not
// exist, as in a race.
platform::Transform* Under(const std::string& path) {
    platform::GameObject* canvas = platform::GameObject::Find("TZ_MainMenuCanvas");
    return canvas != nullptr ? canvas->transform().Find(path) : nullptr;
}

// The whole text has to be a number: "1200" gives 1200, while "1,200", "12 coins" and an empty
// text give nothing.
std::optional<int> Number(const std::string& text) {
    int value = 0;
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (status != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

bool OnMainMenu() {
    return platform::Scenes().ActiveScene().name == scenes::kMainMenuScene;
}

// An object counts as within itself.
bool Within(const platform::GameObject& object, const platform::GameObject& ancestor) {
    for (const platform::Transform* at = &object.transform(); at != nullptr; at = at->parent()) {
        if (&at->gameObject() == &ancestor) return true;
    }
    return false;
}

// The button that takes a press on `target`: on it or on the nearest object above it.
platform::Button* ButtonOf(const platform::GameObject& target) {
    for (const platform::Transform* at = &target.transform(); at != nullptr; at = at->parent()) {
        if (auto* button = at->gameObject().GetComponent<platform::Button>()) return button;
    }
    return nullptr;
}

platform::Rect ScreenRect(const platform::GameObject& element) {
    const auto* rect = element.GetComponent<platform::RectTransform>();
    return rect != nullptr ? rect->screenRect() : platform::Rect{};
}

}  // namespace

GarageVisit::GarageVisit(const RunOptions& options, Session& session)
    : options_(options), session_(session), report_(session.record().garage) {}

// An element that is switched on under a hidden parent does not count as shown.
bool GarageVisit::Shown(const std::string& path) const {
    const platform::Transform* found = Under(path);
    return found != nullptr && found->gameObject().activeInHierarchy();
}

// A missing element or label reads as an empty text, which Number in turn refuses, so callers need
// no null checks.
std::string GarageVisit::TextOf(const std::string& path) const {
    const platform::Transform* found = Under(path);
    const platform::Text* label =
        found != nullptr ? found->gameObject().GetComponent<platform::Text>() : nullptr;
    return label != nullptr ? label->text() : std::string();
}

// Fails at once when the target is absent or hidden; only a target already on the screen gets
// PressAt's wait. True means that the click was sent, not that it had the wished effect, so
// callers check the outcome themselves.
bool GarageVisit::Press(const std::string& path, platform::Vec2 at) {
    const platform::Transform* found = Under(path);
    if (found == nullptr || !found->gameObject().activeInHierarchy() ||
        ButtonOf(found->gameObject()) == nullptr) {
        platform::Log::Error("Garage visit: no button '{}' on the screen", path);
        return false;
    }
    const auto* rect = found->gameObject().GetComponent<platform::RectTransform>();
    return PressAt(found->gameObject(), path, rect != nullptr ? rect->ShownPoint(at) : platform::Vec2{});
}

bool GarageVisit::PressAt(const platform::GameObject& target, const std::string& what, platform::Vec2 point) {
    const platform::Button* button = ButtonOf(target);
    if (button == nullptr) {
        platform::Log::Error("Garage visit: no button '{}' on the screen", what);
        return false;
    }
    // The topmost graphic at the point must belong to the target, so a popup lying over the button
    // blocks the press. It is the target that counts, not the whole button: a press meant for a
    // price badge has to land on that badge.
    const auto reachable = [&] {
        const platform::Graphic* hit = platform::EventSystem::Current().Raycast(point);
        return button->IsInteractable() && hit != nullptr && Within(hit->gameObject(), target);
    };
    // A staged interstitial takes the menu away for a while, an ad covers it; a player waits for it to
    // come back.
    if (!session_.StepUntil(bounds::MenuAway(), [&] { return reachable() && !session_.AdOnScreen(); })) {
        // Cast again because the wait has moved the game on; the log should name what lies there
        // now.
        const platform::Graphic* hit = platform::EventSystem::Current().Raycast(point);
        platform::Log::Error("Garage visit: '{}' cannot be pressed: {}", what,
                             hit == nullptr ? std::string("nothing takes a press there")
                                            : "'" + hit->gameObject().name() + "' lies over it");
        return false;
    }
    platform::EventSystem::Current().Click(point);
    // Gives the game a frame to react before the caller reads the screen.
    session_.Step();
    return true;
}

// Aims at the middle of the part of a tile that its price strip leaves free. For a tile from y 100
// to 200 with a strip whose top is at 140, the point is at 170; without a strip it is at 150.
bool GarageVisit::PressFace(const std::string& tile) {
    const platform::Transform* found = Under(tile);
    // Press finds nothing either, and so logs the missing tile and returns false.
    if (found == nullptr) return Press(tile);
    const platform::Rect area = ScreenRect(found->gameObject());
    float bottom = area.min.y;
    if (const platform::Transform* strip = found->Find("Buy");
        strip != nullptr && strip->gameObject().activeInHierarchy())
        bottom = ScreenRect(strip->gameObject()).max.y;
    return PressAt(found->gameObject(), tile,
                   {(area.min.x + area.max.x) * 0.5f, (area.max.y + bottom) * 0.5f});
}

// Reads the label a player sees; one that is missing or not a number counts as 0.
int GarageVisit::Balance() const {
    return Number(TextOf("Currency")).value_or(0);
}

// `before` has to be read ahead of the press. The cost is the drop in the balance since then, so
// it is what the shop really took rather than the price on the label.
void GarageVisit::Bought(std::string item, int before) {
    const int taken = before - Balance();
    // Uses the item's name before the line below moves it away.
    Note(fmt::format("bought {} for {} coins", item, taken));
    report_.purchases.push_back({std::move(item), taken});
}

void GarageVisit::Note(std::string step) {
    report_.steps.push_back(std::move(step));
}

std::string GarageVisit::ShownCar() const {
    return TextOf("CarSelection/VehicleName");
}

// The Play button stands for ownership: the visit takes a car as owned when it can be raced.
bool GarageVisit::ShownCarOwned() const {
    return Shown("CarSelection/Play");
}

bool GarageVisit::BrowseTo(const std::string& vehicleName) {
    const game::TZ_PlayerCars* catalogue = game::TZ_PlayerCars::Instance();
    const std::size_t cars = catalogue != nullptr ? catalogue->cars.size() : 0;
    // The limit ends the search for a name that never comes up. With 5 cars it allows 6 presses,
    // one more than a full round.
    for (std::size_t press = 0; press <= cars && ShownCar() != vehicleName; ++press) {
        if (!Press("CarSelection/NextCar")) return false;
    }
    return ShownCar() == vehicleName;
}

// The coins come in before any are spent, so the reward and the video can help to pay for the car
// and its upgrades. The car is chosen before the tuning, which applies to the one on display. A
// step that fails does not stop the later ones; `raceStarted` in the report tells whether the race
// was reached.
GarageReport& GarageVisit::Visit() {
    report_.coins = Number(TextOf("Currency")).value_or(0);
    Note(fmt::format("opened the garage with {} coins, showing the {}", report_.coins, ShownCar()));
    ClaimDailyReward();
    if (options_.rewardedVideos) WatchStreakVideo();
    ChooseCar();
    if (options_.engineLevel || options_.speedLevel || options_.paint) Customise();
    StartRace();
    return report_;
}

void GarageVisit::ClaimDailyReward() {
    const std::string window = std::string(kDailyReward) + "/";
    if (!Shown(kDailyReward)) {
        const auto* carousel = platform::FindObjectOfType<game::DailyRewardCarousel>();
        // A hidden popup is put down to an earlier claim only if the carousel confirms that there
        // is nothing to claim.
        if (carousel != nullptr && !carousel->Claimable()) Note("today's daily reward was claimed earlier");
        return;
    }
    const std::string day = TextOf(window + "Today/Day");
    if (Shown(window + "ClaimButton")) {
        const int before = Number(TextOf("Currency")).value_or(0);
        Press(window + "ClaimButton");
        session_.Step();  // the balance label is written every frame
        const int after = Number(TextOf("Currency")).value_or(0);
        // Measured on the balance label, so a press that did not go through leaves the reward at
        // 0.
        report_.dailyReward = after - before;
        Note(fmt::format("claimed the daily reward of day {}: {} -> {} coins", day, before, after));
        return;
    }
    // Nothing to claim: the popup closes through its skip button once that is usable.
    Note(fmt::format("the daily reward popup shows day {}: \"{}\"", day, TextOf(window + "Timer")));
    const platform::Transform* skip = Under(window + "SkipButton");
    const platform::Button* button =
        skip != nullptr ? skip->gameObject().GetComponent<platform::Button>() : nullptr;
    // Waits out the countdown under its own bound first; Press then waits again, but only for the
    // button to be reachable.
    if (button != nullptr)
        session_.StepUntil(bounds::SkipCountdown(), [&] { return button->interactable(); });
    Press(window + "SkipButton");
}

void GarageVisit::WatchStreakVideo() {
    const auto videoReady = [] {
        const game::QX_INIT* ads = game::AdvoraAdsService::Instance();
        return ads != nullptr && ads->IsRewardedReady();
    };
    if (!session_.StepUntil(kVideoLoadPatience, videoReady)) {
        Note("no rewarded video loaded for the reward streak");
        return;
    }
    // Read before the press, since the payment is recognised by the balance rising above this
    // value: from 500 to 600 means that the video paid 100.
    const int before = Number(TextOf("Currency")).value_or(0);
    if (!Press("StreakButton")) return;
    // Reads the label afresh at each call, so it serves both as the condition of the wait and as
    // the final amount.
    const auto paid = [&] { return Number(TextOf("Currency")).value_or(0) - before; };
    if (!session_.StepUntil(bounds::RewardedVideo(), [&] { return paid() > 0; })) {
        Note("the reward streak's video paid nothing");
        return;
    }
    report_.streakVideoCoins = paid();
    Note(fmt::format("watched the reward streak's video: +{} coins, streak at {}", paid(),
                     platform::Preferences().GetInt("AdCounter", 0)));
}

// Ends on the wanted car if it is owned or can be bought. Otherwise it falls back to the car shown
// at the start, or to an owned one further on.
void GarageVisit::ChooseCar() {
    const game::TZ_PlayerCars* catalogue = game::TZ_PlayerCars::Instance();
    const std::string first = ShownCar();
    if (catalogue == nullptr || !options_.car || *options_.car >= static_cast<int>(catalogue->cars.size())) {
        if (options_.car)
            Note(fmt::format("the catalogue has no car {}; keeping the {}", *options_.car, first));
        BrowseToOwnedCar();
        return;
    }
    // The screen shows names, not indices, so the index is turned into a name to browse by.
    const std::string wanted = catalogue->cars[static_cast<std::size_t>(*options_.car)].vehicleName;
    if (!BrowseTo(wanted)) return;
    Note("browsed to the " + wanted);
    if (ShownCarOwned()) return;
    // Kept from before the press for the note about a refusal.
    const std::string price = TextOf("CarSelection/BuyCar/Text");
    const int before = Balance();
    Press("CarSelection/BuyCar");
    // The Play button in place of the offer proves the purchase, whatever the press itself
    // returned.
    if (ShownCarOwned()) {
        Bought("the " + wanted, before);
        return;
    }
    Note(fmt::format("could not buy the {} ({} coins): \"{}\"", wanted, price,
                     TextOf("InfoPopup/NotEnoughMoney/Description")));
    // Both popups are closed before browsing on, because PressAt refuses a button with something
    // lying over it.
    Press("InfoPopup/NotEnoughMoney/Close");
    Press("InfoPopup/Shop/CloseShop");
    // Back to the car the garage opened with, or on to the next owned one.
    BrowseTo(first);
    BrowseToOwnedCar();
    Note("took the " + ShownCar() + " instead");
}

void GarageVisit::BrowseToOwnedCar() {
    if (ShownCarOwned()) return;
    const std::string notOwned = ShownCar();
    const game::TZ_PlayerCars* catalogue = game::TZ_PlayerCars::Instance();
    const std::size_t cars = catalogue != nullptr ? catalogue->cars.size() : 0;
    // One press for each car in the catalogue at most, so a player who owns none of them does not
    // browse for ever.
    for (std::size_t press = 0; !ShownCarOwned() && press < cars; ++press) {
        if (!Press("CarSelection/NextCar")) return;
    }
    Note(fmt::format("the {} on display is not owned; browsed on to the {}", notOwned, ShownCar()));
}

void GarageVisit::Customise() {
    if (!Press("CarSelection/Customize")) return;
    if (options_.engineLevel || options_.speedLevel) {
        Press(std::string(kCustomisation) + "MainCustomLayout/UPGRADES");
        if (options_.engineLevel) Upgrade("ENGINE", *options_.engineLevel);
        if (options_.speedLevel) Upgrade("SPEED", *options_.speedLevel);
    }
    if (options_.paint) Paint(*options_.paint);
    // Leaves the customisation panel for the car selection, where StartRace presses Play next.
    Press(std::string(kCustomisation) + "BackButton");
}

// Buys one level at a time until the label shows the asked level. A pass either raises the level
// or returns, so the loop ends. From level 1 towards 4 at a steady 500 coins a step, 1200 coins
// reach level 3 and the visit stops there with 200 left. A row already at or above the asked level
// is left alone.
void GarageVisit::Upgrade(const char* row, int level) {
    const std::string line = std::string(kCustomisation) + "UPGRADESClass/Upgrade" + row + "/";
    const auto shownLevel = [&] { return Number(TextOf(line + "Level")).value_or(0); };
    const int from = shownLevel();
    int taken = 0;
    while (shownLevel() < level) {
        const int before = shownLevel();
        const std::optional<int> price = Number(TextOf(line + "BuyUpgrade/PriceBadge/Price"));
        // Stops before a press that could only be refused. If the price is not a plain number the
        // step is tried all the same, and the level check below decides.
        if (price && Number(TextOf("Currency")).value_or(0) < *price) {
            Note(fmt::format("{} upgrade stopped at level {}: {} coins a step, {} left", row, before, *price,
                             TextOf("Currency")));
            return;
        }
        // The step's price sits on the button's badge, where a player taps to buy it.
        const int coins = Balance();
        Press(line + "BuyUpgrade/PriceBadge");
        session_.Step();  // the level shows a frame after the upgrade
        if (shownLevel() == before) {
            Note(fmt::format("{} upgrade did not take at level {}", row, before));
            return;
        }
        // Recorded step by step, so the levels already bought stay in the report when a later step
        // stops the upgrade.
        report_.purchases.push_back({fmt::format("{} level {}", row, shownLevel()), coins - Balance()});
        taken += coins - Balance();
    }
    // Silent when the row had the level from the start.
    if (shownLevel() > from)
        Note(fmt::format("{} upgraded from level {} to {} for {} coins", row, from, shownLevel(), taken));
}

void GarageVisit::Paint(int paint) {
    const std::string tile = std::string(kCustomisation) + "PAINTClass/Paint" + std::to_string(paint);
    Press(std::string(kCustomisation) + "MainCustomLayout/PAINT");
    const int before = Balance();
    // A player taps the colour itself, not only its price strip.
    if (!Shown(tile + "/Buy")) {
        PressFace(tile);
        Note(fmt::format("painted the car with owned paint {} for {} coins", paint, before - Balance()));
        return;
    }
    // Read while the strip is still there, since a purchase takes it away.
    const std::string price = TextOf(tile + "/Buy/Text");
    PressFace(tile);
    // The strip is still up, so the paint was not bought. The popups are closed to free the
    // buttons below.
    if (Shown(tile + "/Buy")) {
        Note(fmt::format("could not buy paint {} ({} coins): \"{}\"", paint, price,
                         TextOf("InfoPopup/NotEnoughMoney/Description")));
        Press("InfoPopup/NotEnoughMoney/Close");
        Press("InfoPopup/Shop/CloseShop");
    } else {
        Bought(fmt::format("paint {}", paint), before);
    }
}

void GarageVisit::StartRace() {
    report_.car = ShownCar();
    if (!Press("CarSelection/Play")) return;
    // The offer does not come up each time, so it is declined only when it is on the screen.
    if (Shown("NitroOffer/NitroOfferPopup") && Press("NitroOffer/NitroOfferPopup/NoThanks"))
        Note("declined the nitro offer");
    for (std::size_t mode = 0; mode < report_.bestScores.size(); ++mode) {
        const std::string label = TextOf("Mod Selection/BestScore" + std::to_string(mode));
        // Keeps what follows the first line break: "Best\n1200" gives "1200". Without a break find
        // returns npos, and adding 1 wraps to 0, so the whole label is kept.
        report_.bestScores[mode] = label.substr(label.find('\n') + 1);
    }
    // A stored mode that is none of the four races one-way, as the race itself would.
    const int mode = options_.mode.value_or(game::StoredValues::IntIn("SelectedModeIndex", 0, 3, 0));
    if (!Press("Mod Selection/Mode" + std::to_string(mode))) return;
    const std::string scene = options_.scene.value_or(RunOptions::SceneToRace(platform::Preferences()));
    // Set before the road is looked for, so the report names it even when it is not on offer.
    report_.raceScene = scene;
    if (!Shown("SceneSelection/" + scene)) {
        platform::Log::Error("Garage visit: no road '{}' to choose", scene);
        return;
    }
    Note(fmt::format("chose mode {} on {} with the {}", mode, scene, report_.car));
    platform::Transform* bar = Under("LoadingScreen/LoadingBar");
    // Taken before the press, while the menu's canvas still exists. It is a Ref because the slider
    // goes with the menu scene, and the condition below has to notice that.
    const platform::Ref<platform::Slider> loading =
        bar != nullptr ? bar->gameObject().GetComponent<platform::Slider>() : nullptr;
    if (!Press("SceneSelection/" + scene)) return;
    report_.raceStarted = session_.StepUntil(bounds::SceneLoad(), [&] {
        // Overwritten at each check while the menu is still up, so what remains is the last value
        // shown before the race opened.
        if (loading && OnMainMenu()) report_.loadingBar = loading->value();
        return !OnMainMenu();
    });
    if (report_.raceStarted)
        Note(fmt::format("the race opened behind the loading bar at {:.2f}", report_.loadingBar));
}

bool GarageVisit::ReturnFromRace() {
    const game::TZ_UIOptionsHandler* menu = platform::FindObjectOfType<game::TZ_UIOptionsHandler>();
    // Searched under the options handler, as Under only looks below the main menu's canvas.
    const platform::Transform* button =
        menu != nullptr ? menu->transform().Find("PausedMenu/PausedButtons/MainMenuButton") : nullptr;
    if (button == nullptr || !button->gameObject().activeInHierarchy()) {
        platform::Log::Error("Garage visit: the end menu has no main-menu button on the screen");
        return false;
    }
    const platform::Rect area = ScreenRect(button->gameObject());
    if (!PressAt(button->gameObject(), "MainMenuButton", (area.min + area.max) * 0.5f)) return false;
    // The scene alone is not enough: the balance label must be up too, since it is read below.
    if (!session_.StepUntil(bounds::SceneLoad(), [&] { return OnMainMenu() && Shown("Currency"); }))
        return false;
    // The main menu's first frame may start its return interstitial; the player waits for the menu.
    session_.Step();
    session_.StepUntil(bounds::MenuAway(), [&] {
        const auto* returning = platform::FindObjectOfType<game::MainMenuReturnInterController>();
        return (returning == nullptr || !returning->FlowActive()) && !session_.AdOnScreen();
    });
    // Left without a value when the label cannot be read, unlike Balance, so that a failed return
    // is not mistaken for an empty purse.
    report_.coinsBack = Number(TextOf("Currency"));
    if (report_.coinsBack) Note(fmt::format("back in the garage with {} coins", *report_.coinsBack));
    return report_.coinsBack.has_value();
}

}  // namespace app
