/*
 * Builds the daily reward window out of interface elements and hands references to them to the
 * carousel, which holds the behaviour. The host object carries the canvas, the carousel and the
 * claim sound; the window and the details panel are two layers beneath it, so either can be hidden
 * while the host goes on working. Card pieces are made by one helper and returned as a bundle, so
 * the three day cards differ only in name, place, size and reward text. The reward ladder is a
 * separate function, and the caller passes it in.
 */
#include "scenes/DailyRewardPopup.h"

#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "rewards/DailyRewardCarousel.h"
#include "rewards/RewardRevealAnimator.h"
#include "rewards/UIShaker.h"
#include "scenes/GameIcons.h"
#include "scenes/RarityBadge.h"
#include "scenes/UiKit.h"

#include <utility>

namespace scenes {

namespace {

using game::RewardData;
using game::RewardKind;
using platform::Color;
using platform::GameObject;
using platform::Ref;
using platform::Vec2;

// Light enough for the banners' dark ink.
constexpr Color kCommon{0.62f, 0.67f, 0.72f, 1.0f};
constexpr Color kRare{0.35f, 0.62f, 1.0f, 1.0f};
constexpr Color kEpic{0.74f, 0.48f, 0.96f, 1.0f};
constexpr Color kLegendary{1.0f, 0.74f, 0.15f, 1.0f};
constexpr int kPrizeCar = 1;  // the second car of the catalogue
// Above every other canvas of the main menu: nothing else takes a press while the popup is up.
constexpr int kSortingOrder = 20;

// The pieces of one card that the carousel fills in later. The reward text stays unset on the two
// side cards, so code using this bundle must not expect it there.
struct Card {
    Ref<platform::Image> icon;
    Ref<platform::Text> rarityText;
    Ref<platform::Image> rarityBanner;
    Ref<platform::Text> dayText;
    Ref<platform::Text> text;
};

// The rarity's icon in a card's top-left corner, following the rarity label.
void AddRarityBadge(GameObject& card, Vec2 cardSize, const Ref<platform::Text>& rarity) {
    constexpr float kSize = 64.0f;
    // The middle of the icon lies 41.6 in from the left and top edges, so at 64 wide it keeps a
    // margin of 9.6. On a card of 280 by 380 that is the point (-98.4, 148.4).
    platform::Image& gem =
        ui::Icon(card, "RarityIcon", "",
                 {-cardSize.x / 2.0f + kSize * 0.65f, cardSize.y / 2.0f - kSize * 0.65f}, {kSize, kSize});
    gem.SetEnabled(false);
    RarityBadge& badge = card.AddComponent<RarityBadge>();
    badge.rarity = rarity;
    badge.icon = gem;
}

// A day card: its day number on top, the reward's picture, the rarity banner and, on the centre card,
// what the day pays.
Card MakeCard(GameObject& parent, const char* name, Vec2 position, Vec2 size, bool withText) {
    GameObject& panel = ui::Panel(parent, name, position, size);
    Card card;
    card.dayText = ui::Label(panel, "Day", "", {0.0f, size.y / 2.0f - 35.0f}, {size.x, 50.0f}, 36);
    // The picture is a square of 60% of the card's width: 168 on a side card, 228 on the centre
    // card.
    GameObject& icon = ui::Element(panel, "Icon", {0.0f, 20.0f}, {size.x * 0.6f, size.x * 0.6f});
    card.icon = icon.AddComponent<platform::Image>();
    // Measured from the bottom edge, so the banner keeps its margin of 10 on cards of different
    // heights.
    GameObject& banner = ui::Element(panel, "RarityBanner", {0.0f, -size.y / 2.0f + 40.0f}, {size.x, 60.0f});
    card.rarityBanner = banner.AddComponent<platform::Image>();
    card.rarityText = ui::Label(banner, "Rarity", "", {}, {size.x - 16.0f, 60.0f}, 30);
    card.rarityText->SetColor(ui::kInk);
    if (withText)
        card.text = ui::Label(panel, "Reward", "", {0.0f, -size.y / 2.0f + 110.0f}, {size.x, 60.0f}, 40);
    // Needs the rarity label, so it comes after the banner; being added last, it also lies last
    // among the card's children.
    AddRarityBadge(panel, size, card.rarityText);
    return card;
}

// The size given at creation does not matter, since the layer is stretched over its parent right
// away.
GameObject& Layer(GameObject& parent, const char* name) {
    GameObject& layer = ui::Element(parent, name, {}, {});
    layer.GetComponent<platform::RectTransform>()->StretchToParent();
    return layer;
}

}  // namespace

std::vector<RewardData> DailyRewardLadder() {
    auto day = [](int amount, RewardKind kind, const char* rarity, Color color, const char* icon) {
        RewardData entry;
        entry.icon = icon;
        entry.rewardAmount = amount;
        entry.rarity = rarity;
        entry.rarityColor = color;
        entry.rewardKind = kind;
        return entry;
    };
    // The position in the list is the day, so inserting an entry moves all the later days. The
    // experience boost has no amount and carries 0.
    std::vector<RewardData> ladder = {
        day(500, RewardKind::Currency, "common", kCommon, icons::kCoinsSmall),
        day(1000, RewardKind::Currency, "common", kCommon, icons::kCoinsSmall),
        day(3, RewardKind::NitroCharge, "rare", kRare, icons::kNitro),
        day(2500, RewardKind::Currency, "rare", kRare, icons::kCoinsStack),
        day(0, RewardKind::XPBoost, "epic", kEpic, icons::kXpBoost),
        day(5000, RewardKind::Currency, "epic", kEpic, icons::kCoinsChest),
        day(1, RewardKind::Car, "legendary", kLegendary, icons::kCar),
    };
    // Relies on the car being the last entry; a day added after it would get the car's index
    // instead.
    ladder.back().carIndex = kPrizeCar;
    return ladder;
}

game::DailyRewardCarousel& BuildDailyRewardPopup(GameObject& canvas, std::vector<RewardData> ladder) {
    // The host has to stay active: the carousel and the claim sound sit on it, and hiding it would
    // take them along with the window.
    GameObject& host = Layer(canvas, "DailyReward");
    host.AddComponent<platform::Canvas>().SetSortingOrder(kSortingOrder);
    game::DailyRewardCarousel& carousel = host.AddComponent<game::DailyRewardCarousel>();
    carousel.rewards = std::move(ladder);
    // The sound lives on the host: the popup is hidden in the frame of the claim.
    platform::AudioSource& sound = host.AddComponent<platform::AudioSource>();
    sound.clip = platform::AudioClips::Find("counting_points");
    // Otherwise the sound would play as soon as the menu opens, without any claim.
    sound.playOnAwake = false;
    carousel.claimSound = sound;

    GameObject& popup = Layer(host, "Popup");
    ui::Backdrop(popup, "Backdrop", ui::kBackdrop);
    GameObject& window = ui::Panel(popup, "Window", {0.0f, 0.0f}, {1300.0f, 800.0f});
    ui::Label(window, "Title", "DAILY REWARD", {0.0f, 340.0f}, {1000.0f, 80.0f}, 56);
    // Side cards are centred 420 from the middle. The centre card ends at 190 and they begin at
    // 280, so 90 stays free between neighbours.
    const Card previous = MakeCard(window, "PreviousDay", {-420.0f, 40.0f}, {280.0f, 380.0f}, false);
    const Card centre = MakeCard(window, "Today", {0.0f, 40.0f}, {380.0f, 480.0f}, true);
    const Card next = MakeCard(window, "NextDay", {420.0f, 40.0f}, {280.0f, 380.0f}, false);
    carousel.prevIcon = previous.icon;
    carousel.prevRarityText = previous.rarityText;
    carousel.prevRarityBanner = previous.rarityBanner;
    carousel.prevDayText = previous.dayText;
    carousel.centerIcon = centre.icon;
    carousel.centerText = centre.text;
    carousel.centerRarityText = centre.rarityText;
    carousel.centerRarityBanner = centre.rarityBanner;
    carousel.centerDayText = centre.dayText;
    carousel.nextIcon = next.icon;
    carousel.nextRarityText = next.rarityText;
    carousel.nextRarityBanner = next.rarityBanner;
    carousel.nextDayText = next.dayText;
    carousel.timerText = ui::Label(window, "Timer", "", {0.0f, -240.0f}, {1000.0f, 50.0f}, 34);
    carousel.claimButton =
        ui::MakeButton(window, "ClaimButton", "CLAIM 500", {-250.0f, -330.0f}, {420.0f, 90.0f});
    platform::Button& claimDouble = ui::MakeButton(window, "ClaimDoubleButton", "FULL REWARD (AD)",
                                                   {250.0f, -330.0f}, {460.0f, 90.0f}, ui::kAccent);
    claimDouble.gameObject().AddComponent<game::UIShaker>();
    carousel.claimDoubleButton = claimDouble;
    platform::Button& skip = ui::MakeButton(window, "SkipButton", "SKIP", {560.0f, 340.0f}, {160.0f, 70.0f});
    carousel.skipButton = skip;
    // The button's own caption serves as the skip text, so the carousel can rewrite it without a
    // second label.
    carousel.skipText = skip.gameObject().GetComponentInChildren<platform::Text>(true);

    // A sibling of the window, not a child, so it can be shown while the window is hidden. It has
    // its own backdrop for the same reason.
    GameObject& details = Layer(host, "RewardDetails");
    ui::Backdrop(details, "Backdrop", ui::kBackdrop);
    GameObject& card = ui::Panel(details, "Card", {0.0f, 40.0f}, {460.0f, 600.0f});
    carousel.rewardDetailsIcon =
        ui::Element(card, "Icon", {0.0f, 80.0f}, {280.0f, 280.0f}).AddComponent<platform::Image>();
    GameObject& banner = ui::Element(card, "RarityBanner", {0.0f, -240.0f}, {460.0f, 70.0f});
    carousel.rewardDetailsRarityBanner = banner.AddComponent<platform::Image>();
    carousel.rewardDetailsRarityText = ui::Label(banner, "Rarity", "", {}, {440.0f, 70.0f}, 34);
    carousel.rewardDetailsRarityText->SetColor(ui::kInk);
    carousel.rewardDetailsText = ui::Label(card, "Reward", "", {0.0f, -140.0f}, {460.0f, 70.0f}, 44);
    AddRarityBadge(card, {460.0f, 600.0f}, carousel.rewardDetailsRarityText);
    // Sits on the panel beside the card, not inside it, so the reveal's movement of the card does
    // not carry the button along.
    carousel.rewardDetailsContinueButton =
        ui::MakeButton(details, "ContinueButton", "CONTINUE", {0.0f, -360.0f}, {360.0f, 90.0f});
    game::RewardRevealAnimator& reveal = details.AddComponent<game::RewardRevealAnimator>();
    reveal.cardRoot = card.GetComponent<platform::RectTransform>();
    carousel.rewardRevealAnimator = reveal;
    carousel.rewardUI = popup;
    carousel.rewardDetailsUI = details;
    // Hidden only once its parts are made and handed over; the window itself is left active, and
    // its visibility is up to the carousel.
    details.SetActive(false);
    return carousel;
}

}  // namespace scenes
