/*
 * Checks the daily reward popup end to end: which day it shows, what a claim pays, and when the
 * next claim unlocks. The carousel tests build the real popup through the fixture, act on it
 * through its buttons or ClaimReward, then compare its labels, the coin balance and the keys left
 * in the store. State passes from one launch to the next through that store, so many tests claim,
 * move the device clock, relaunch and look again. Engine frames and the device clock are driven
 * separately: stepping frames runs the skip countdown and animations, while dates change when a
 * test sets or advances the clock. The last two tests call DailyClaimRule directly, without a
 * popup.
 */
#include "game/TZ_API.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "rewards/DailyClaimRule.h"
#include "rewards/DailyRewardCarousel.h"
#include "rewards/RewardRevealAnimator.h"
#include "scenes/DailyRewardPopup.h"
#include "scenes/UiKit.h"

#include "RewardsTestSupport.h"

#include <cmath>

namespace game {

namespace rewards_testing {
namespace {

using platform::Culture;
using platform::DeviceCalendar;
using platform::LogLevel;
using platform::TimeSpan;
using platform::TimeZoneRule;

// POSIX rules count offsets westward, so CET-1 is one hour ahead of UTC. M3.5.0 is the last Sunday
// of March and M10.5.0/3 the last Sunday of October at 03:00; without a suffix the change comes at
// 02:00.
constexpr const char* kBerlin = "CET-1CEST,M3.5.0,M10.5.0/3";
// Five hours behind UTC, with summer time from the second Sunday of March to the first Sunday of
// November. In 2026 it starts on 8 March, three weeks before Berlin's.
constexpr const char* kNewYork = "EST5EDT,M3.2.0,M11.1.0";

// The rarity, colour and icon are the same for each entry, so tests built on it differ in kind,
// amount and car. Entries that grant no car keep the index at -1.
RewardData Day(RewardKind kind, int amount, int carIndex = -1) {
    RewardData entry;
    entry.rewardKind = kind;
    entry.rewardAmount = amount;
    entry.carIndex = carIndex;
    entry.rarity = "rare";
    entry.rarityColor = {0.2f, 0.5f, 0.95f, 1.0f};
    entry.icon = "icon";
    return entry;
}

// Amounts rise by 100 a day, so three days give 100, 200 and 300.
std::vector<RewardData> CoinLadder(std::size_t days) {
    std::vector<RewardData> ladder;
    for (std::size_t day = 0; day < days; ++day)
        ladder.push_back(Day(RewardKind::Currency, 100 * (int(day) + 1)));
    return ladder;
}

// Holds the carousel of the popup opened last, and the short readers below go through that
// pointer, so Open or LaunchAndOpen has to run first. Open alone stands for the menu loading again
// within the same session. LaunchAndOpen starts a new session first, which matters because the
// popup shows itself once per session.
class DailyRewardCarouselTest : public RewardsTest {
  protected:
    // The main menu opens: the popup is built and its carousel starts in the next frame.
    DailyRewardCarousel& Open(std::vector<RewardData> ladder = scenes::DailyRewardLadder()) {
        platform::GameObject& canvas = platform::GameObject::Create("Canvas");
        canvas.SetActive(false);  // fields first, then the components wake
        scenes::ui::AddCanvas(canvas, 0);
        // Replaces the pointer from an earlier Open, so the readers below follow the newest
        // carousel.
        carousel = &scenes::BuildDailyRewardPopup(canvas, std::move(ladder));
        canvas.SetActive(true);
        engine().Step(kFrame);
        return *carousel;
    }

    DailyRewardCarousel& LaunchAndOpen(std::vector<RewardData> ladder = scenes::DailyRewardLadder()) {
        Relaunch();
        return Open(std::move(ladder));
    }

    void SetLocal(platform::DateTime local) { clock().SetLocalNow(local); }
    void SetZone(const char* posix) { clock().SetZone(TimeZoneRule::FromPosix(posix).value()); }

    // These ask about the whole hierarchy, not the object's own flag, so an inactive parent is
    // enough to make them false.
    bool PopupShown() const { return carousel->rewardUI->activeInHierarchy(); }
    bool ClaimShown() const { return carousel->claimButton->gameObject().activeInHierarchy(); }
    bool DoubleShown() const { return carousel->claimDoubleButton->gameObject().activeInHierarchy(); }
    std::string Timer() const { return carousel->timerText->text(); }
    std::string Skip() const { return carousel->skipText->text(); }
    bool SkipUsable() const { return carousel->skipButton->interactable(); }
    int Coins() const { return TZ_API::GetCurrency(); }

    // Null until the first Open, and not owned by the fixture: the carousel is a component of the
    // popup built under the canvas.
    DailyRewardCarousel* carousel = nullptr;
};

TEST_F(DailyRewardCarouselTest, TheFirstVisitShowsDayOneReadyAndSkipBecomesUsableAfterFiveSeconds) {
    Open();
    EXPECT_TRUE(PopupShown());
    // A fresh store means index 0, shown as day 1. The neighbours wrap around the seven-day
    // ladder, so the card before day 1 is day 7.
    EXPECT_EQ(carousel->centerDayText->text(), "1");
    EXPECT_EQ(carousel->prevDayText->text(), "7");
    EXPECT_EQ(carousel->nextDayText->text(), "2");
    EXPECT_EQ(carousel->centerText->text(), "500");
    EXPECT_EQ(carousel->centerRarityText->text(), "COMMON");
    EXPECT_EQ(carousel->prevRarityText->text(), "LEGENDARY");
    EXPECT_EQ(Timer(), "REWARD READY!");
    EXPECT_TRUE(ClaimShown());
    EXPECT_TRUE(carousel->claimButton->interactable());
    EXPECT_TRUE(DoubleShown());

    std::vector<std::string> labels{Skip()};
    // Runs 319 frames at 64 a second, one short of five seconds, and Skip must stay unusable
    // through all of them. The single step after the loop is frame 320, which completes the wait.
    for (int frame = 1; frame < 5 * 64; ++frame) {
        engine().Step(kFrame);
        // Keeps a label only when it changes, so the list ends up as the sequence the player sees
        // and not one entry per frame.
        if (labels.back() != Skip()) labels.push_back(Skip());
        ASSERT_FALSE(SkipUsable()) << "frame " << frame;
    }
    engine().Step(kFrame);
    // Added without comparing, so a countdown that reached the plain label too early would leave
    // "SKIP" twice and fail the comparison.
    labels.push_back(Skip());
    EXPECT_EQ(labels, (std::vector<std::string>{"SKIP 5", "SKIP 4", "SKIP 3", "SKIP 2", "SKIP 1", "SKIP"}));
    EXPECT_TRUE(SkipUsable());
    carousel->skipButton->Click();
    EXPECT_FALSE(PopupShown());
}

TEST_F(DailyRewardCarouselTest, APlainClaimPaysFiveHundredCoinsWhateverTheDayAndMovesTheLadderOn) {
    // Neither day's reward equals the plain claim's 500 coins, so a claim that paid the card by
    // mistake would show up in the balance or in the owned cars.
    std::vector<RewardData> ladder{Day(RewardKind::Car, 1, 2), Day(RewardKind::Currency, 9000)};
    Open(ladder);
    const int before = Coins();
    carousel->claimButton->Click();
    EXPECT_EQ(Coins(), before + DailyRewardCarousel::kPlainClaimCoins);
    EXPECT_FALSE(TZ_API::OwnedVehicle(2)) << "the plain claim pays coins, not the day's car";
    EXPECT_FALSE(PopupShown());
    EXPECT_FALSE(ClaimShown());
    EXPECT_FALSE(carousel->rewardDetailsUI->activeInHierarchy());
    // The claim moves the index from 0 to 1 at once and stores it, together with the opened flag
    // and the claim's local time. The next launch works from these three keys.
    EXPECT_EQ(store().GetInt(DailyRewardCarousel::kIndexKey), 1);
    EXPECT_EQ(store().GetInt(DailyRewardCarousel::kOpenedKey), 1);
    EXPECT_EQ(store().GetString(DailyRewardCarousel::kTimeKey), "12/26/2026 12:00:00");
    EXPECT_TRUE(SkipUsable()) << "a claim ends the skip countdown";
    EXPECT_EQ(Skip(), "SKIP");

    // Calls the method directly because the buttons are hidden by now: ClaimReward itself has to
    // refuse a second claim, plain or full.
    carousel->ClaimReward(false);
    carousel->ClaimReward(true);
    EXPECT_EQ(Coins(), before + DailyRewardCarousel::kPlainClaimCoins) << "one claim a day";

    // The clock stood at 12:00 on 26 December, so twelve hours lead to exactly 00:00:00 on the
    // 27th. The first instant of a date already counts as the new day.
    clock().Advance(TimeSpan::FromHours(12));
    LaunchAndOpen(ladder);
    EXPECT_TRUE(PopupShown());
    EXPECT_EQ(carousel->centerDayText->text(), "2");
    EXPECT_EQ(carousel->centerText->text(), "9000");
}

TEST_F(DailyRewardCarouselTest, AClaimKeepsThePopupClosedForTheRestOfTheDayAndOnlyOncePerSession) {
    Open();
    carousel->claimButton->Click();
    // Each pass relaunches, so the once-per-session rule can't be what keeps the popup shut; the
    // stored claim must do it, up to the last second of the day.
    for (const auto& later : {Moment(2026, 12, 26, 12, 0, 1), Moment(2026, 12, 26, 23, 59, 59)}) {
        SetLocal(later);
        LaunchAndOpen();
        EXPECT_FALSE(PopupShown()) << "claimed earlier today";
    }
    SetLocal(Moment(2026, 12, 27, 0, 0, 1));
    LaunchAndOpen();
    EXPECT_TRUE(PopupShown());
    // The main menu loaded again in the same session (back from a race): the popup stays shut.
    Open();
    EXPECT_FALSE(PopupShown());
    EXPECT_TRUE(carousel->Claimable()) << "hidden for the session, still claimable";
}

TEST_F(DailyRewardCarouselTest, ACarouselHiddenForTheSessionStillKnowsTodaysClaim) {
    Open();
    carousel->claimButton->Click();
    const int paid = Coins();
    // Back from a race: the menu's new carousel stays hidden, and a rewarded video's full claim through
    // it pays nothing more today and keeps the ladder where it is.
    Open();
    EXPECT_FALSE(PopupShown());
    EXPECT_FALSE(carousel->Claimable());
    // The claim moved the ladder to index 1, and the hidden carousel must have loaded that as well
    // as the claim time, or a late claim would start from the wrong state.
    EXPECT_EQ(carousel->CurrentIndex(), 1);
    carousel->ClaimReward(true);
    EXPECT_EQ(Coins(), paid);
    EXPECT_EQ(store().GetInt(DailyRewardCarousel::kIndexKey), 1);
}

TEST_F(DailyRewardCarouselTest, TheTimerCountsDownToLocalMidnightAndThenTheRewardIsReady) {
    SetLocal(Moment(2026, 12, 26, 20, 0, 0));
    Open();
    carousel->claimButton->Click();
    clock().Advance(TimeSpan::FromSeconds(1));
    // One second of frames lets the carousel refresh its own text. The device clock doesn't move
    // with them: it stays at 20:00:01, which leaves 03:59:59 to midnight.
    StepFrames(64);
    EXPECT_EQ(Timer(), "NEXT REWARD IN 03:59:59");
    SetLocal(Moment(2026, 12, 26, 23, 59, 59));
    StepFrames(64);
    EXPECT_EQ(Timer(), "NEXT REWARD IN 00:00:01");
    EXPECT_FALSE(carousel->Claimable());
    // The same carousel that took yesterday's claim has to notice the new date, since nothing here
    // relaunches or reopens the popup.
    SetLocal(Moment(2026, 12, 27, 0, 0, 1));
    StepFrames(64);
    EXPECT_EQ(Timer(), "REWARD READY!");
    EXPECT_TRUE(carousel->Claimable());
    const int before = Coins();
    carousel->ClaimReward(false);
    EXPECT_EQ(Coins(), before + 500) << "the new day's claim works without a new launch";
}

// A claim blocks the rest of its local calendar date, not the next 24 hours, and the timer shows
// the real time left to the next local midnight. Each row claims at one local time, checks at
// another, and may change the zone in between.
TEST_F(DailyRewardCarouselTest, MidnightDaylightSavingAndTimeZonesDecideByLocalCalendarDates) {
    struct Case {
        const char* name;
        const char* zone;
        platform::DateTime claim;  // local, in `zone`
        const char* laterZone;     // the device's zone at the check
        platform::DateTime check;  // local, in `laterZone`
        const char* timer;         // what the timer shows at the check
    };
    // The two differ on clock-change days. At 01:00 on 29 March, 23 hours of clock face remain but
    // 22 real ones; at 00:30 on 25 October, 23:30 on the clock face is 24:30 in real time. In New
    // York 01:59:59 is followed by 03:00:00, leaving 21 hours.
    const Case cases[] = {
        {"midnight", kBerlin, Moment(2026, 12, 26, 23, 59, 59), kBerlin, Moment(2026, 12, 27, 0, 0, 1),
         "REWARD READY!"},
        {"last second of the day", kBerlin, Moment(2026, 12, 26, 0, 0, 0), kBerlin,
         Moment(2026, 12, 26, 23, 59, 59), "NEXT REWARD IN 00:00:01"},
        // 29 March: 02:00 becomes 03:00, so the day has 23 hours.
        {"spring forward", kBerlin, Moment(2026, 3, 29, 1, 0, 0), kBerlin, Moment(2026, 3, 29, 1, 0, 0),
         "NEXT REWARD IN 22:00:00"},
        {"after spring forward", kBerlin, Moment(2026, 3, 29, 1, 0, 0), kBerlin, Moment(2026, 3, 30, 0, 0, 1),
         "REWARD READY!"},
        // 25 October: 03:00 becomes 02:00 again, so the day has 25 hours.
        {"fall back", kBerlin, Moment(2026, 10, 25, 0, 30, 0), kBerlin, Moment(2026, 10, 25, 0, 30, 0),
         "NEXT REWARD IN 24:30:00"},
        {"fall back evening", kBerlin, Moment(2026, 10, 25, 0, 30, 0), kBerlin,
         Moment(2026, 10, 25, 23, 0, 0), "NEXT REWARD IN 01:00:00"},
        {"New York spring forward", kNewYork, Moment(2026, 3, 8, 1, 59, 59), kNewYork,
         Moment(2026, 3, 8, 3, 0, 0), "NEXT REWARD IN 21:00:00"},
        // Claimed in New York at 20:00 (02:00 in Berlin the next day): in Berlin it is a new day.
        {"flew east", kNewYork, Moment(2026, 12, 26, 20, 0, 0), kBerlin, Moment(2026, 12, 27, 2, 0, 0),
         "REWARD READY!"},
        // Claimed in Berlin at 23:30 (17:30 in New York): in New York it is still the claim's day.
        {"flew west", kBerlin, Moment(2026, 12, 26, 23, 30, 0), kNewYork, Moment(2026, 12, 26, 17, 30, 0),
         "NEXT REWARD IN 06:30:00"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The zone is set before the time because the claim is given as local time in that zone;
        // the same order holds for the check below.
        SetZone(test.zone);
        SetLocal(test.claim);
        LaunchAndOpen(CoinLadder(3));
        ASSERT_TRUE(carousel->Claimable());
        carousel->ClaimReward(false);
        SetZone(test.laterZone);
        SetLocal(test.check);
        carousel->UpdateTimer();
        EXPECT_EQ(Timer(), test.timer);
        // The row has no separate field for this: the ready text and a claimable reward must go
        // together, so one is derived from the other.
        EXPECT_EQ(carousel->Claimable(), std::string(test.timer) == "REWARD READY!");
        // A new launch at the check decides the same way.
        LaunchAndOpen(CoinLadder(3));
        EXPECT_EQ(PopupShown(), carousel->Claimable());
        // Clears the claim, or the next row would begin with this row's date and could fail its
        // first Claimable check.
        store().DeleteAll();
    }
}

// Writes the claim under one culture and reads it under another, in all nine pairings. The claim
// is stored in the form of the device's current culture, so a language change can leave text that
// the new setting can't read.
TEST_F(DailyRewardCarouselTest, TheClaimMomentReadsBackAfterTheDeviceLanguageChanges) {
    const Culture* cultures[] = {&Culture::Invariant(), Culture::Find("en-US"), Culture::Find("de-DE")};
    for (const Culture* writer : cultures) {
        for (const Culture* reader : cultures) {
            SCOPED_TRACE(writer->Name() + " -> " + reader->Name());
            // Day before month where they can be mistaken for each other: 5 March.
            SetLocal(Moment(2026, 3, 5, 13, 5, 9));
            DeviceCalendar::SetCurrentCulture(*writer);
            LaunchAndOpen(CoinLadder(3));
            carousel->ClaimReward(false);
            const std::string written = store().GetString(DailyRewardCarousel::kTimeKey);

            DeviceCalendar::SetCurrentCulture(*reader);
            // Five hours later on the same date, so a claim that reads back must keep the popup
            // shut. An open popup therefore means the text was not understood.
            SetLocal(Moment(2026, 3, 5, 18, 0, 0));
            log.Clear();
            LaunchAndOpen(CoinLadder(3));
            // German dates use dots, which neither the invariant nor the US form reads.
            const bool unreadable = writer->Name() == "de-DE" && reader->Name() != "de-DE";
            EXPECT_EQ(PopupShown(), unreadable) << written;
            EXPECT_EQ(carousel->Claimable(), unreadable);
            EXPECT_EQ(log.Contains(LogLevel::Warning, "reads as no date"), unreadable);
            if (!unreadable) {
                EXPECT_EQ(carousel->LastClaimed(), Moment(2026, 3, 5, 13, 5, 9));
            }
            // Read again after the launch: where the German text was unreadable, the launch has
            // already replaced it with text the current culture reads.
            const std::string stored = store().GetString(DailyRewardCarousel::kTimeKey);
            EXPECT_TRUE(DailyClaimRule::ReadClaimMoment(stored, *reader)) << "stored \"" << stored << "\"";

            // Unreadable text is claimable once: the claim stores a moment that reads back.
            if (unreadable) {
                // The reward is paid a second time on this date because the first claim couldn't
                // be read. This claim is stored under the reader's culture, so the next launch
                // finds it and stays shut without a warning.
                carousel->ClaimReward(false);
                log.Clear();
                LaunchAndOpen(CoinLadder(3));
                EXPECT_FALSE(PopupShown());
                EXPECT_FALSE(log.Contains(LogLevel::Warning, "DailyRewardCarousel"));
            }
            store().DeleteAll();
        }
    }
}

TEST_F(DailyRewardCarouselTest, TextThatIsNoDateCountsAsClaimableOnceAndIsRewritten) {
    store().SetString(DailyRewardCarousel::kTimeKey, "yesterday-ish");
    // With the opened flag set, an unreadable time must still open the popup; otherwise damaged
    // text could keep the player out.
    store().SetInt(DailyRewardCarousel::kOpenedKey, 1);
    LaunchAndOpen();
    EXPECT_TRUE(PopupShown());
    EXPECT_TRUE(carousel->Claimable());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"yesterday-ish\" reads as no date"));
    // The launch itself rewrites the text as the earliest date, before any claim. That date lies
    // before today, so the reward stays claimable, and the warning isn't repeated at the next
    // launch.
    EXPECT_EQ(store().GetString(DailyRewardCarousel::kTimeKey), "01/01/0001 00:00:00");

    log.Clear();
    LaunchAndOpen();
    EXPECT_TRUE(PopupShown()) << "still unclaimed";
    EXPECT_FALSE(log.Contains(LogLevel::Warning, "DailyRewardCarousel")) << "the rewritten text reads back";
    carousel->claimButton->Click();
    LaunchAndOpen();
    EXPECT_FALSE(PopupShown());
}

TEST_F(DailyRewardCarouselTest, AClaimMomentStoredAsANumberIsRewrittenAsText) {
    // The key holds an integer where text is expected. It is treated like unreadable text, and the
    // claim then replaces it with a string.
    store().SetInt(DailyRewardCarousel::kTimeKey, 20261226);
    Open();
    EXPECT_TRUE(carousel->Claimable());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "reads as no date"));
    carousel->claimButton->Click();
    EXPECT_EQ(store().GetString(DailyRewardCarousel::kTimeKey), "12/26/2026 12:00:00");
}

TEST_F(DailyRewardCarouselTest, AClockSetBackOnTheClaimsDayNeitherPaysTwiceNorCountsBelowZero) {
    SetLocal(Moment(2026, 12, 26, 20, 0, 0));
    Open();
    carousel->claimButton->Click();
    const int paid = Coins();
    // The stored claim is now twelve hours ahead of the clock but on the same date, so it still
    // counts as today's. The timer runs from the current time, 08:00 to midnight, and so shows 16
    // hours.
    SetLocal(Moment(2026, 12, 26, 8, 0, 0));
    carousel->UpdateTimer();
    EXPECT_EQ(Timer(), "NEXT REWARD IN 16:00:00");
    carousel->ClaimReward(false);
    EXPECT_EQ(Coins(), paid);
    LaunchAndOpen();
    EXPECT_FALSE(PopupShown());
}

TEST_F(DailyRewardCarouselTest, AClockSetForwardAndBackAgainDoesNotLockThePlayerOut) {
    Open();
    carousel->claimButton->Click();
    SetLocal(Moment(2027, 1, 5, 9, 0, 0));
    LaunchAndOpen();
    ASSERT_TRUE(PopupShown());
    // Stores a claim dated 5 January 2027, which the step back to 27 December turns into a future
    // date.
    carousel->claimButton->Click();

    // Back to the true date: the stored claim lies in the future.
    SetLocal(Moment(2026, 12, 27, 10, 0, 0));
    log.Clear();
    LaunchAndOpen();
    // Waiting for the clock to pass the stored date would block claims for over a week. A claim on
    // a later date than today is dropped with a warning instead, and claiming now stores the true
    // date.
    EXPECT_TRUE(PopupShown());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "is dated after today"));
    EXPECT_EQ(Timer(), "REWARD READY!");
    const int before = Coins();
    carousel->claimButton->Click();
    EXPECT_EQ(Coins(), before + 500);
    LaunchAndOpen();
    EXPECT_FALSE(PopupShown()) << "claimed today";
}

TEST_F(DailyRewardCarouselTest, TheLadderStopsAtItsLastDayAndAStoredDayOutsideItIsClamped) {
    for (int day = 0; day < 7; ++day) {
        // Each claim needs its own date, from 26 December to 1 January, or the popup would stay
        // closed on the second pass.
        SetLocal(Moment(2026, 12, 26, 9, 0, 0).AddDays(day));
        LaunchAndOpen();
        ASSERT_TRUE(PopupShown()) << day;
        carousel->ClaimReward(false);
    }
    // Seven claims start at indexes 0 to 6. The last one leaves the index at 6, so day 7 can be
    // claimed again on each later day, as the eighth claim below shows, though its next card wraps
    // to day 1.
    EXPECT_EQ(store().GetInt(DailyRewardCarousel::kIndexKey), 6);
    SetLocal(Moment(2027, 1, 2, 9, 0, 0));
    LaunchAndOpen();
    EXPECT_EQ(carousel->centerDayText->text(), "7");
    EXPECT_EQ(carousel->prevDayText->text(), "6");
    EXPECT_EQ(carousel->nextDayText->text(), "1");
    carousel->ClaimReward(false);
    EXPECT_EQ(store().GetInt(DailyRewardCarousel::kIndexKey), 6);

    // Valid indexes are 0 to 6, so 7 is the first one past the end. Values above clamp to 6 and
    // values below to 0, each with a warning.
    for (const auto& [stored, shown] : {std::pair{12, 6}, std::pair{-3, 0}, std::pair{7, 6}}) {
        store().DeleteAll();
        store().SetInt(DailyRewardCarousel::kIndexKey, stored);
        log.Clear();
        LaunchAndOpen();
        EXPECT_EQ(carousel->CurrentIndex(), shown) << stored;
        EXPECT_EQ(carousel->centerDayText->text(), std::to_string(shown + 1));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "outside the ladder")) << stored;
    }
}

TEST_F(DailyRewardCarouselTest, FullClaimsPayTheDaysOwnRewardAndRevealIt) {
    std::vector<RewardData> ladder{Day(RewardKind::Currency, 1200), Day(RewardKind::NitroCharge, 3),
                                   Day(RewardKind::NitroCharge, 3), Day(RewardKind::XPBoost, 0),
                                   Day(RewardKind::Car, 1, 3)};
    // The coins are what this one claim adds, while nitro is the stored total, so two charges of 3
    // read 3 and then 6 and stay at 6 for the days after.
    struct Expected {
        bool doubleShown;
        const char* card;
        const char* details;
        int coins;
        int nitro;
    };
    const Expected days[] = {{true, "1200", "1200 COINS", 1200, 0},
                             {false, "3x NITRO", "3x NITRO", 0, 3},
                             {false, "3x NITRO", "3x NITRO", 0, 6},
                             {false, "XP BOOST", "XP BOOST 3H", 0, 6},
                             {true, "1 CAR", "CAR UNLOCKED!", 0, 6}};
    for (std::size_t day = 0; day < std::size(days); ++day) {
        SCOPED_TRACE(day);
        SetLocal(Moment(2026, 12, 26, 9, 0, 0).AddDays(double(day)));
        LaunchAndOpen(ladder);
        // The double button appears on the currency and car days and stays hidden for nitro and XP
        // boost.
        EXPECT_EQ(DoubleShown(), days[day].doubleShown);
        EXPECT_EQ(carousel->centerText->text(), days[day].card);
        const int before = Coins();
        // A full claim pays the amount on the card: 1200 coins on the first day, not the plain 500
        // and not twice the card.
        carousel->ClaimReward(true);
        EXPECT_EQ(Coins() - before, days[day].coins);
        EXPECT_EQ(store().GetInt(DailyRewardCarousel::kNitroKey), days[day].nitro);
        EXPECT_EQ(carousel->rewardDetailsText->text(), days[day].details);
        EXPECT_EQ(carousel->rewardDetailsRarityText->text(), "RARE");
        EXPECT_TRUE(carousel->rewardDetailsUI->activeInHierarchy());
        EXPECT_FALSE(PopupShown());
        // Five days give indexes 1, 2, 3, 4 and 4, because the ladder stops at its last entry.
        EXPECT_EQ(store().GetInt(DailyRewardCarousel::kIndexKey), std::min<int>(int(day) + 1, 4));
    }
    EXPECT_TRUE(TZ_API::OwnedVehicle(3));
    carousel->rewardDetailsContinueButton->Click();
    EXPECT_FALSE(carousel->rewardDetailsUI->activeInHierarchy());
}

TEST_F(DailyRewardCarouselTest, TheRevealSpinsTheCardTwiceAndLeavesItFacingFront) {
    Open();
    carousel->ClaimReward(true);
    const platform::Transform& card = carousel->rewardRevealAnimator->cardRoot->transform();
    StepFrames(16);  // a quarter second: a quarter of two turns
    const platform::Quat quarter = card.localRotation();
    // A quaternion stores half the angle, so a 90 degree turn about y gives w and y of about 0.707
    // each. The absolute values are compared because a quaternion and its negative are the same
    // rotation.
    EXPECT_NEAR(std::abs(quarter.w), std::cos(90.0 * platform::math::kDegToRad / 2.0), 0.02);
    EXPECT_NEAR(std::abs(quarter.y), std::sin(90.0 * platform::math::kDegToRad / 2.0), 0.02);
    // Two more seconds take the reveal past its end, where the card must rest unrotated and not
    // stop at a leftover angle.
    StepFrames(2 * 64);
    EXPECT_EQ(card.localRotation(), platform::math::Identity());
}

TEST_F(DailyRewardCarouselTest, WithNothingToClaimTheButtonsHideAndSkipWaitsTwoSeconds) {
    // A claim stored today without the opened flag (an older save): the popup opens locked.
    store().SetString(DailyRewardCarousel::kTimeKey, "12/26/2026 08:00:00");
    LaunchAndOpen();
    EXPECT_TRUE(PopupShown());
    EXPECT_FALSE(ClaimShown());
    EXPECT_FALSE(DoubleShown());
    EXPECT_EQ(Timer(), "NEXT REWARD IN 12:00:00");
    EXPECT_EQ(Skip(), "SKIP 2");
    // Stops at frame 127 of 128, so the next step is the one that completes two seconds.
    StepFrames(2 * 64 - 1);
    EXPECT_FALSE(SkipUsable());
    engine().Step(kFrame);
    EXPECT_TRUE(SkipUsable());
    const int before = Coins();
    carousel->ClaimReward(true);
    EXPECT_EQ(Coins(), before);
}

TEST_F(DailyRewardCarouselTest, AnEmptyLadderKeepsThePopupClosed) {
    // The braces pass an empty ladder, which replaces the default seven-day one.
    Open({});
    EXPECT_FALSE(PopupShown());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "the reward ladder is empty"));
    // Both calls must return without touching a ladder entry, and the claim must not store a time,
    // since nothing was given.
    carousel->ClaimReward(true);
    carousel->UpdateUI();
    EXPECT_FALSE(store().HasKey(DailyRewardCarousel::kTimeKey));
}

TEST(DailyClaimRuleTest, ReadsTheThreeFormsAndNothingElse) {
    const Culture& invariant = Culture::Invariant();
    const Culture& german = *Culture::Find("de-DE");
    const Culture& american = *Culture::Find("en-US");
    // On 5 March day and month can be swapped, so a reader that mixed them up would return 3 May
    // and fail the comparison.
    const auto moment = Moment(2026, 3, 5, 13, 5, 9);
    struct Case {
        const char* text;
        const Culture* device;
        bool reads;
    };
    // The invariant and the US form are read whatever the device's culture, while the dotted form
    // is read when the device is German. Empty text, a month of 13 and a two-digit year are
    // refused.
    const Case cases[] = {
        {"03/05/2026 13:05:09", &german, true},
        {"3/5/2026 1:05:09 PM", &german, true},
        {"3/5/2026 1:05:09 PM", &invariant, true},
        {"05.03.2026 13:05:09", &german, true},
        {"05.03.2026 13:05:09", &american, false},
        {"05.03.2026 13:05:09", &invariant, false},
        {"", &invariant, false},
        {"13/05/2026 13:05:09", &american, false},
        {"03/05/26 13:05:09", &invariant, false},
    };
    for (const Case& test : cases) {
        const auto read = DailyClaimRule::ReadClaimMoment(test.text, *test.device);
        EXPECT_EQ(read.has_value(), test.reads) << test.text << " in " << test.device->Name();
        if (read) {
            EXPECT_EQ(*read, moment) << test.text;
        }
    }
}

// A negative span shows as zero, and part of a second is cut off, so 59.9 reads 59. Hours don't
// roll over into days: 24.5 hours stays 24:30:00, which the 25-hour autumn day needs.
TEST(DailyClaimRuleTest, TheCountdownIsNeverNegative) {
    EXPECT_EQ(DailyClaimRule::CountdownText(TimeSpan::FromSeconds(-5)), "NEXT REWARD IN 00:00:00");
    EXPECT_EQ(DailyClaimRule::CountdownText(TimeSpan::FromSeconds(59.9)), "NEXT REWARD IN 00:00:59");
    EXPECT_EQ(DailyClaimRule::CountdownText(TimeSpan::FromHours(24.5)), "NEXT REWARD IN 24:30:00");
}

}  // namespace
}  // namespace rewards_testing

}  // namespace game
