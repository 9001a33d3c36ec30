/*
 * Carries one race from the spawn of the player to the figures on its results panel. The
 * constructor subscribes to the race's events, so the object has to exist before the race scene
 * opens. The handlers note when the race started and that the run ended, and Drive and Finish step
 * frames while polling that state. Drive comes first and lasts until the run is over; Finish then
 * gets past the crash screen, takes the 3x offer if videos are asked for, and copies the outcome
 * into the session's record.
 */
#include "app/RaceVisit.h"

#include "ads/QX_INIT.h"
#include "app/GameBounds.h"
#include "app/Session.h"
#include "game/TZ_API.h"
#include "game/TZ_PlayerCars.h"
#include "platform/ads/SandboxAdNetwork.h"
#include "platform/engine/Engine.h"
#include "platform/engine/World.h"
#include "platform/frontend/HeadlessFrontEnd.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "race/CrashedController.h"
#include "race/TZ_GamePlayHandler.h"
#include "race/TZ_PlayerHandler.h"
#include "race/TZ_UIGameOverPanel.h"
#include "scenes/RaceScenario.h"

#include <algorithm>
#include <array>

namespace app {
namespace {

using game::TZ_GamePlayHandler;

// ReadRace indexes this table with the numeric value of the race's mode, so the order must follow
// that enum and a new mode needs a name here. Value 2 reads "time attack".
constexpr std::array<const char*, 4> kModeNames = {"one-way", "two-way", "time attack", "bomb"};

// The driver presses the crash screen's button; false while no crash screen is up.
bool PressCrashButton() {
    // Looked up afresh on each call, because Finish asks every frame until the screen exists and
    // its button has been pressed.
    const game::CrashedController* screen = platform::FindObjectOfType<game::CrashedController>();
    platform::Button* button =
        screen != nullptr ? screen->GetComponentInChildren<platform::Button>() : nullptr;
    if (button == nullptr) return false;
    button->Click();
    return true;
}

// The driver takes the results panel's 3x offer with whichever of its buttons is on screen; false while
// none is.
bool PressTripleCoins() {
    const game::TZ_UIGameOverPanel* panel = platform::FindObjectOfType<game::TZ_UIGameOverPanel>();
    if (panel == nullptr) return false;
    for (const platform::Ref<platform::GameObject>& offer : {panel->Reward3X, panel->Reward3X_2}) {
        // An offer can exist while hidden, so one that is not active in the hierarchy is passed
        // over. The loop stops at the first button it clicks, which keeps it to one press.
        platform::Button* button =
            offer && offer->activeInHierarchy() ? offer->GetComponent<platform::Button>() : nullptr;
        if (button != nullptr) {
            button->Click();
            return true;
        }
    }
    return false;
}

// The paid total has counted up to the tripled earnings.
bool TripledTotalShown() {
    const game::TZ_UIGameOverPanel* panel = platform::FindObjectOfType<game::TZ_UIGameOverPanel>();
    // A missing panel or label counts as done, since waiting longer could show nothing more.
    // Otherwise the two texts must match exactly: "300" against "900" keeps the wait going until
    // the first label reads "900" too.
    return panel == nullptr || !panel->totalMoney || !panel->subTotalMoney ||
           panel->totalMoney->text() == panel->subTotalMoney->text();
}

// What the results panel shows, as the player reads it.
ResultsLabels ReadResults() {
    ResultsLabels labels;
    const game::TZ_UIGameOverPanel* panel = platform::FindObjectOfType<game::TZ_UIGameOverPanel>();
    if (panel == nullptr) return labels;
    auto text = [](const platform::Ref<platform::Text>& label) {
        // A label that is absent gives an empty string, so the other labels are still read.
        return label ? label->text() : std::string();
    };
    labels.score = text(panel->totalScore);
    labels.distance = text(panel->totalDistance);
    labels.nearMisses = text(panel->totalNearMiss);
    labels.highSpeed = text(panel->totalOverspeed);
    labels.oppositeDirection = text(panel->totalOppositeDirection);
    labels.earnings = text(panel->totalMoney);
    return labels;
}

// The limit from the options gets its own wording, "time limit", apart from the game's "time out".
// With no default case a compiler can warn about an ending that has no text, and the last return
// covers a value outside the enum.
const char* Ending(game::RunEnd reason) {
    switch (reason) {
        case game::RunEnd::None:
            return "no ending";
        case game::RunEnd::Crash:
            return "crash";
        case game::RunEnd::TimeUp:
            return "time out";
        case game::RunEnd::Bomb:
            return "bomb";
        case game::RunEnd::GivenUp:
            return "time limit";
    }
    return "no ending";
}

}  // namespace

RaceVisit::RaceVisit(const RunOptions& options, Session& session) : options_(options), session_(session) {
    const auto autopilotSpeed = static_cast<float>(options_.autopilotSpeed);
    // The speed is captured by value, so this handler needs nothing from the visit itself.
    spawned_ =
        TZ_GamePlayHandler::OnPlayerSpawned().Subscribe([autopilotSpeed](game::TZ_PlayerHandler& player) {
            scenes::EngageAutopilot(player, autopilotSpeed);
        });
    started_ = TZ_GamePlayHandler::OnRaceStarted().Subscribe([this] {
        // Drive takes a startedAt_ below zero to mean that the race has not started. This is game
        // time, the same clock that the limit and the race's length are measured on.
        startedAt_ = session_.engine().Clock().gameTime;
        session_.Note("race started");
    });
    died_ = TZ_GamePlayHandler::OnPlayerDied().Subscribe(
        [this](game::TZ_PlayerHandler&, const TZ_GamePlayHandler::Money& money) {
            // Setting this flag is what ends Drive and lets Finish begin its wait. A race started
            // at 12.5 s of game time and ended at 72.5 s is recorded as 60 s long.
            runEnded_ = true;
            session_.Note("run ended");
            SessionRecord& record = session_.record();
            record.money = money;
            record.raceSeconds = session_.engine().Clock().gameTime - startedAt_;
        });
}

// The events outlive this object and two of the handlers hold `this`, so a later race would call
// into a destroyed visit if they stayed subscribed.
RaceVisit::~RaceVisit() {
    TZ_GamePlayHandler::OnPlayerSpawned().Unsubscribe(spawned_);
    TZ_GamePlayHandler::OnRaceStarted().Unsubscribe(started_);
    TZ_GamePlayHandler::OnPlayerDied().Unsubscribe(died_);
}

bool RaceVisit::BannerOnScreen() const {
    // The count comes from the sandbox ad network; where the engine has no such system the answer
    // is false.
    const auto* network = session_.engine().GetSystem<platform::SandboxAdNetwork>();
    return network != nullptr && network->BannersOnScreen() > 0;
}

bool RaceVisit::Drive() {
    session_.Note("race scene opened");
    SessionRecord& record = session_.record();
    record.finished = false;  // this race's end menu is still to come
    const platform::FrameClock& clock = session_.engine().Clock();
    // The bound takes in a trip to the background that is still pending. StepUntil asks the
    // condition below again as frames go by.
    return session_.StepUntil(bounds::Run(options_, session_.frontEnd().pendingTrip()), [&] {
        if (runEnded_) return true;
        // One frame with a banner is enough: the flag stays set for the rest of the race.
        record.bannerShown |= BannerOnScreen();
        TZ_GamePlayHandler* race = TZ_GamePlayHandler::Instance();
        if (race != nullptr && race->player && startedAt_ >= 0.0) {
            record.topSpeed = std::max(record.topSpeed, race->player->speed);
            // The driver gives up once the run has lasted the options' limit.
            if (clock.gameTime - startedAt_ >= options_.maxSeconds)
                race->player->GameOver(game::RunEnd::GivenUp);
        }
        return runEnded_;
    });
}

bool RaceVisit::Finish() {
    SessionRecord& record = session_.record();
    // Watching a video takes longer than closing the results, so its time is added when videos are
    // asked for.
    const StageBudget budget =
        bounds::Finish() + (options_.rewardedVideos ? bounds::RewardedVideo() : StageBudget{});
    // If the run did not end there is no crash screen to wait for. The wait is then skipped and
    // the result is false, but the race is still read below.
    const bool settled = runEnded_ && session_.StepUntil(budget, [&] {
        if (!crashButtonPressed_) crashButtonPressed_ = PressCrashButton();
        // Tried again each frame after the crash button until the offer has been pressed;
        // coinsBeforeTriple_ is set from then on, which prevents a second press.
        if (options_.rewardedVideos && crashButtonPressed_ && !coinsBeforeTriple_) TakeTripleCoins();
        const TZ_GamePlayHandler* race = TZ_GamePlayHandler::Instance();
        if (race != nullptr && race->Phase() == game::RacePhase::Finished && !record.finished) {
            record.finished = true;
            session_.Note("end menu");
        }
        // The end menu alone is not enough: an ad over it, or a 3x video that has neither paid nor
        // ended, keeps the stage open.
        return record.finished && !session_.AdOnScreen() && !WatchingTripleCoins();
    });
    // The tripled total counts up on the panel once the video has paid.
    const game::TZ_UIGameOverPanel* panel = platform::FindObjectOfType<game::TZ_UIGameOverPanel>();
    // A balance that differs from the one before the press is taken as the payment. Without it
    // there is no count-up to wait for.
    const bool paid = coinsBeforeTriple_ && game::TZ_API::GetCurrency() != *coinsBeforeTriple_;
    const bool counted =
        !paid || panel == nullptr || session_.StepUntil(bounds::CountUp(panel->money3x), TripledTotalShown);
    // Read after the count-up so that the earnings label has had time to reach its final value.
    ReadRace();
    return settled && counted;
}

void RaceVisit::TakeTripleCoins() {
    // A player takes the offer once the results show it, with no ad over them and a video to watch.
    const game::QX_INIT* ads = game::AdvoraAdsService::Instance();
    if (session_.AdOnScreen() || ads == nullptr || !ads->IsRewardedReady()) return;
    // Taken before the press, so that coins paid during the click still show as a change. Both
    // starting values are stored once a button was really pressed; otherwise the next frame tries
    // again.
    const int coins = game::TZ_API::GetCurrency();
    if (!PressTripleCoins()) return;
    coinsBeforeTriple_ = coins;
    rewardedEndsBeforeTriple_ = session_.RewardedVideosEnded();
}

bool RaceVisit::WatchingTripleCoins() const {
    // The offer's video is watched until it paid or ended.
    return coinsBeforeTriple_ && game::TZ_API::GetCurrency() == *coinsBeforeTriple_ &&
           session_.RewardedVideosEnded() == rewardedEndsBeforeTriple_;
}

void RaceVisit::ReadRace() {
    SessionRecord& record = session_.record();
    // Without a race handler the mode stays as it was, and Describe reads an empty one as no race.
    // The catalogue and the player are tested separately, so one being absent does not cost the
    // other's figures.
    if (const TZ_GamePlayHandler* race = TZ_GamePlayHandler::Instance()) {
        record.mode = kModeNames[static_cast<std::size_t>(race->mode)];
        const game::TZ_PlayerCars* catalogue = game::TZ_PlayerCars::Instance();
        if (catalogue != nullptr && race->selectedCarIndex < static_cast<int>(catalogue->cars.size()))
            record.car = catalogue->cars[static_cast<std::size_t>(race->selectedCarIndex)].vehicleName;
        if (const game::TZ_PlayerHandler* player = race->player.Get()) {
            record.ending = Ending(race->EndReason());
            record.score = player->score;
            record.distance = player->distance;
            record.nearMisses = player->nearMisses;
        }
        // Best scores are stored under a key for each mode, and a mode with no stored score reads
        // 0.
        record.bestScore = platform::Preferences().GetInt(TZ_GamePlayHandler::ScoreKey(race->mode), 0);
        record.results = ReadResults();
    }
    // The difference to the balance before the press: 1000 then and 1600 now gives 600, and an
    // unchanged balance gives 0.
    if (coinsBeforeTriple_) record.tripleCoinsPaid = game::TZ_API::GetCurrency() - *coinsBeforeTriple_;
    record.bannerAfterCrash = BannerOnScreen();
}
}  // namespace app
