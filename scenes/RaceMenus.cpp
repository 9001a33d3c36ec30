#include "scenes/RaceMenus.h"

#include "game/TZ_UIButtonSlideAnimation.h"
#include "game/TZ_UICountAnimation.h"
#include "game/TZ_UIFade.h"
#include "game/TZ_UIHorn.h"
#include "game/TZ_UIKeyEnter.h"
#include "platform/core/Color.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "race/CrashedController.h"
#include "race/TZ_GamePlayHandler.h"
#include "race/TZ_UIGameOverPanel.h"
#include "race/TZ_UIOptionsHandler.h"
#include "rewards/TimerTo3X.h"
#include "scenes/ShownWithPanel.h"
#include "scenes/UiBinding.h"
#include "scenes/UiKit.h"

#include <string>
#include <utility>

namespace scenes {
namespace {

using platform::GameObject;
using platform::Vec2;

using ui::AddCanvas;
using ui::Backdrop;
using ui::Element;
using ui::kAccent;
using ui::kBackdrop;
using ui::kButton;
using ui::kPanel;
using ui::Label;
using ui::MakeButton;

// Links a slide into a chain: `after` is the slide whose end sets this one off, and null leaves it
// without a predecessor. The reference returned is what a caller passes on as the `after` of the
// next element.
game::TZ_UIButtonSlideAnimation& Slide(GameObject& element, game::SlideFrom side, bool actWhenEnabled,
                                       game::TZ_UIButtonSlideAnimation* after) {
    game::TZ_UIButtonSlideAnimation& slide = element.AddComponent<game::TZ_UIButtonSlideAnimation>();
    slide.slideFrom = side;
    slide.actWhenEnabled = actWhenEnabled;
    slide.playWhenThisEnds = after;
    return slide;
}

// One line of the results: caption, run value and money, sliding in after the line above.
struct ResultRow {
    // These pointers own nothing; they refer to components of the row's objects and are read only
    // while the menu is being built.
    platform::Text* value = nullptr;
    // Null unless the row was built with `withMoney`, so dereference it only for such rows.
    platform::Text* money = nullptr;
    game::TZ_UIButtonSlideAnimation* slide = nullptr;
};

// What ended the run, as the crash screen and the results title say it: a run that ran out of time or
// lost its bomb did not crash.
std::string EndTitle() {
    const game::TZ_GamePlayHandler* session = game::TZ_GamePlayHandler::Instance();
    switch (session != nullptr ? session->EndReason() : game::RunEnd::Crash) {
        case game::RunEnd::TimeUp:
            return "TIME UP";
        case game::RunEnd::Bomb:
            return "BOOM";
        case game::RunEnd::GivenUp:
            return "RACE OVER";
        default:
            return "CRASHED";
    }
}

// Taking positions as centres, the columns do not overlap: the caption spans x -550 to -150, the
// value -50 to 250 and the money 275 to 525, all inside the row's -550 to 550.
ResultRow Row(GameObject& parent, std::string name, std::string caption, float y, bool withMoney,
              game::TZ_UIButtonSlideAnimation* after) {
    GameObject& row = Element(parent, name, {0.0f, y}, {1100.0f, 70.0f});
    Label(row, "Caption", std::move(caption), {-350.0f, 0.0f}, {400.0f, 70.0f}, 36,
          platform::TextAlignment::MiddleLeft);
    ResultRow built;
    built.value = &Label(row, "Value", "0", {100.0f, 0.0f}, {300.0f, 70.0f}, 40);
    if (withMoney) built.money = &Label(row, "Money", "0", {400.0f, 0.0f}, {250.0f, 70.0f}, 40);
    // A row without a predecessor opens its chain and enters from the left; those that follow
    // enter from the right.
    built.slide = &Slide(row, after == nullptr ? game::SlideFrom::Left : game::SlideFrom::Right, true, after);
    return built;
}

// The results panel leaves the right of the screen to the pause menu's buttons: after the finish the
// two are up together, the end menu's dim behind both.
constexpr Vec2 kResultsPosition{-240.0f, 0.0f};
constexpr Vec2 kResultsSize{1160.0f, 840.0f};
constexpr Vec2 kPauseButtonsPosition{700.0f, -20.0f};
// The side panel under the column: as tall as any screen the canvas may be laid out on.
constexpr Vec2 kSidePanelSize{540.0f, 2.0f * ui::kReferenceResolution.y};
constexpr const char* kPauseButton = "PauseButton";

game::TZ_UIOptionsHandler& BuildPauseMenu(GameObject& canvas, RaceMenus& menus) {
    GameObject& root = Element(canvas, "TZ_UIOptionsHandler", {}, {});
    root.GetComponent<platform::RectTransform>()->StretchToParent();
    game::TZ_UIOptionsHandler& handler = root.AddComponent<game::TZ_UIOptionsHandler>();

    GameObject& pausedMenu = Backdrop(root, "PausedMenu", kBackdrop);
    pausedMenu.SetActive(false);

    GameObject& buttons = Element(pausedMenu, "PausedButtons", kPauseButtonsPosition, {500.0f, 700.0f});
    buttons.SetActive(false);
    // The column stands on an opaque panel the height of the screen: the race's controls and badges
    // where it goes (the horn, the high-speed badge) would otherwise peek out dimmed between its buttons.
    Element(buttons, "SidePanel", {0.0f, -kPauseButtonsPosition.y}, kSidePanelSize)
        .AddComponent<platform::Image>()
        .SetColor({kPanel.r, kPanel.g, kPanel.b, 1.0f});
    // The title goes with the buttons, so that the options panel has the screen to itself.
    Label(buttons, "Title", "PAUSED", {0.0f, 380.0f}, {500.0f, 100.0f}, 72);
    UiBinding::OnClick(MakeButton(buttons, "ResumeButton", "RESUME", {0.0f, 240.0f}, {500.0f, 100.0f}),
                       handler, [](game::TZ_UIOptionsHandler& menu) { menu.ResumeGame(); });
    platform::Button& restart =
        MakeButton(buttons, "RestartButton", "RESTART", {0.0f, 120.0f}, {500.0f, 100.0f});
    UiBinding::OnClick(restart, handler, [](game::TZ_UIOptionsHandler& menu) { menu.RestartGame(); });
    UiBinding::OnClick(MakeButton(buttons, "MainMenuButton", "MAIN MENU", {0.0f, 0.0f}, {500.0f, 100.0f}),
                       handler, [](game::TZ_UIOptionsHandler& menu) { menu.MainMenu(); });
    UiBinding::OnClick(MakeButton(buttons, "OptionsButton", "OPTIONS", {0.0f, -120.0f}, {500.0f, 100.0f}),
                       handler, [](game::TZ_UIOptionsHandler& menu) { menu.OptionsMenu(true); });
    UiBinding::OnClick(MakeButton(buttons, "CameraButton", "CAMERA", {0.0f, -240.0f}, {500.0f, 100.0f}),
                       handler, [](game::TZ_UIOptionsHandler& menu) { menu.ChangeCamera(); });

    GameObject& options = Element(pausedMenu, "OptionsMenu", {}, {1400.0f, 900.0f});
    options.SetActive(false);

    handler.pausedMenu = pausedMenu;
    handler.pausedButtons = buttons;
    handler.optionsMenu = options;
    // The menu opens on its buttons. The pause button and Escape resume the race from the options panel
    // too, which leaves the panel open: it goes when the buttons come back, not to lie over them.
    UiBinding::OnEnabled(buttons, handler, [](game::TZ_UIOptionsHandler& menu) {
        if (menu.optionsMenu) menu.optionsMenu->SetActive(false);
    });
    handler.restartButton = restart.gameObject();
    menus.optionsPlace = options;

    // The race's way into the pause menu: the resume operation toggles the session's pause. Escape
    // (the "Cancel" input) presses it too.
    platform::Button& pause = MakeButton(canvas, kPauseButton, "II", {-880.0f, 460.0f}, {110.0f, 110.0f});
    UiBinding::OnClick(pause, handler, [](game::TZ_UIOptionsHandler& menu) { menu.ResumeGame(); });
    pause.gameObject().AddComponent<game::TZ_UIKeyEnter>().inputName = "Cancel";
    return handler;
}

// Returns the results' restart button, bound once the pause menu exists.
platform::Button& BuildResults(GameObject& canvas, RaceMenus& menus) {
    GameObject& root = Element(canvas, "TZ_UIGameOverPanel", {}, {});
    root.GetComponent<platform::RectTransform>()->StretchToParent();
    game::TZ_UIGameOverPanel& panel = root.AddComponent<game::TZ_UIGameOverPanel>();
    game::TimerTo3X& timer = root.AddComponent<game::TimerTo3X>();
    panel.TimerTo3X = timer;

    GameObject& content = ui::Layer(root, "Content");
    content.SetActive(false);
    panel.content = content;
    panel.winOrLoseText = ui::PlateLabel(content, "WinOrLoseText", "CRASHED", {kResultsPosition.x, 480.0f},
                                         {620.0f, 100.0f}, 80);
    UiBinding::OnEnabled(content, panel, [](game::TZ_UIGameOverPanel& results) {
        if (results.winOrLoseText) results.winOrLoseText->SetText(EndTitle());
    });

    // The offer: the run's lines, the earnings and three times them, the 3x buttons and the skip.
    GameObject& offer = Element(content, "NEW3XOFFER", kResultsPosition, kResultsSize);
    offer.AddComponent<platform::Image>().SetColor(kPanel);
    panel.NEW3XOFFER = offer;
    const ResultRow score = Row(offer, "ScoreRow", "SCORE", 340.0f, false, nullptr);
    const ResultRow distance = Row(offer, "DistanceRow", "DISTANCE (KM)", 260.0f, true, score.slide);
    const ResultRow nearMiss = Row(offer, "NearMissRow", "NEAR MISSES", 180.0f, true, distance.slide);
    const ResultRow overspeed = Row(offer, "OverspeedRow", "HIGH SPEED (S)", 100.0f, true, nearMiss.slide);
    const ResultRow opposite =
        Row(offer, "OppositeRow", "OPPOSITE DIRECTION (S)", 20.0f, true, overspeed.slide);
    const ResultRow earnings = Row(offer, "EarningsRow", "EARNINGS", -60.0f, false, opposite.slide);
    panel.totalScore = *score.value;
    panel.totalDistance = *distance.value;
    panel.totalDistanceMoney = *distance.money;
    panel.totalNearMiss = *nearMiss.value;
    panel.totalNearMissMoney = *nearMiss.money;
    panel.totalOverspeed = *overspeed.value;
    panel.totalOverspeedMoney = *overspeed.money;
    panel.totalOppositeDirection = *opposite.value;
    panel.totalOppositeDirectionMoney = *opposite.money;
    panel.totalEarningsText = *earnings.value;
    // Three times the earnings, what the video would pay in all, on a line of its own under the
    // earnings, with its caption, so that it does not read as the run's pay.
    Label(offer, "TotalMoney3xCaption", "WITH 3X", {-350.0f, -160.0f}, {400.0f, 80.0f}, 36,
          platform::TextAlignment::MiddleLeft);
    panel.totalMoney3x1 = Label(offer, "TotalMoney3x1", "0", {100.0f, -160.0f}, {300.0f, 80.0f}, 64);

    platform::Button& reward =
        MakeButton(offer, "Reward3X", "WATCH AD: 3X", {0.0f, -260.0f}, {560.0f, 100.0f}, kAccent);
    UiBinding::OnClick(reward, panel, [](game::TZ_UIGameOverPanel& results) { results.ShowRewardedAd(); });
    timer.uiSlideAnimation = Slide(reward.gameObject(), game::SlideFrom::Buttom, false, nullptr);
    panel.Reward3X = reward.gameObject();

    platform::Button& rewardSmall =
        MakeButton(offer, "Reward3X_2", "3X", {440.0f, -180.0f}, {160.0f, 90.0f}, kAccent);
    UiBinding::OnClick(rewardSmall, panel,
                       [](game::TZ_UIGameOverPanel& results) { results.ShowRewardedAd(); });
    panel.Reward3X_2 = rewardSmall.gameObject();
    panel.totalMoney3x2 =
        Label(rewardSmall.gameObject(), "TotalMoney3x2", "0", {0.0f, -75.0f}, {240.0f, 50.0f}, 30);

    // Skip: the final results without the reward.
    platform::Button& skip = MakeButton(offer, "SkipBtn", "NO, THANKS", {0.0f, -360.0f}, {360.0f, 76.0f});
    UiBinding::OnClick(skip, panel, [](game::TZ_UIGameOverPanel& results) {
        if (results.NEW3XOFFER) results.NEW3XOFFER->SetActive(false);
        if (results.NEWRESULTS) results.NEWRESULTS->SetActive(true);
    });
    panel.SkipBtn = skip.gameObject();

    // The final view: the paid total counts up from 0 once its line has slid in.
    GameObject& finalView = Element(content, "NEWRESULTS", kResultsPosition, kResultsSize);
    finalView.AddComponent<platform::Image>().SetColor(kPanel);
    finalView.SetActive(false);
    panel.NEWRESULTS = finalView;
    const ResultRow subTotal = Row(finalView, "SubTotalRow", "REWARD", 120.0f, false, nullptr);
    panel.subTotalMoney = *subTotal.value;
    const ResultRow total = Row(finalView, "TotalRow", "TOTAL", 0.0f, false, subTotal.slide);
    panel.totalMoney = *total.value;
    GameObject& totalLabel = total.value->gameObject();
    totalLabel.AddComponent<game::TZ_UICountAnimation>();
    UiBinding::OnEnabled(totalLabel, *totalLabel.GetComponent<game::TZ_UICountAnimation>(),
                         [](game::TZ_UICountAnimation& count) { count.GetNumber(); });

    platform::Button& restart =
        MakeButton(content, "RestartButton", "RESTART", {kResultsPosition.x, -480.0f}, {400.0f, 80.0f});
    restart.gameObject().SetActive(false);
    panel.restartButton = restart.gameObject();

    menus.results = panel;
    menus.timer = timer;
    return restart;
}

void BuildHorn(GameObject& canvas, RaceMenus& menus) {
    GameObject& horn = Element(canvas, "HornButton", {820.0f, -20.0f}, {160.0f, 160.0f});
    horn.AddComponent<platform::Image>().SetColor(kButton);
    horn.AddComponent<game::TZ_UIHorn>();
    // Fades in with the race; the scene starts at time scale 1.
    horn.AddComponent<game::TZ_UIFade>().canvasGroup = horn.AddComponent<platform::CanvasGroup>();
    Label(horn, "Text", "HORN", {}, {150.0f, 150.0f}, 34);
    menus.horn = *horn.GetComponent<game::TZ_UIHorn>();
}

void BuildCrashScreen(GameObject& root, int sortingOrder, Vec2 referenceResolution) {
    AddCanvas(root, sortingOrder, referenceResolution);
    game::CrashedController& controller = root.AddComponent<game::CrashedController>();
    controller.activeCrashUI = root;
    // Over the frozen race and the results that come up behind it.
    Backdrop(root, "Backdrop", kBackdrop);
    // The run is over: the race's pause button goes, as nothing returns to the race. Its toggle would
    // otherwise close the end menu at a second press (its first opens it again) and let the ended race
    // run on. The button is found in the open scene: the template serves every race scene.
    UiBinding::OnEnabled(root, controller, [](game::CrashedController&) {
        if (GameObject* pause = GameObject::Find(kPauseButton)) pause->SetActive(false);
    });

    platform::Text& title = Label(root, "CrashedText", "CRASHED!", {0.0f, 200.0f}, {1000.0f, 160.0f}, 96);
    UiBinding::OnEnabled(title.gameObject(), controller, [](game::CrashedController&, GameObject& text) {
        text.GetComponent<platform::Text>()->SetText(EndTitle() + "!");
    });
    UiBinding::OnClick(
        MakeButton(root, "ContinueButton", "CONTINUE", {0.0f, -300.0f}, {480.0f, 110.0f}, kAccent),
        controller, [](game::CrashedController& crashed) { crashed.CrashCar(); });
}

}  // namespace

RaceMenus BuildRaceMenus(const RaceMenusSettings& settings) {
    RaceMenus menus;
    GameObject& canvas = GameObject::Create("TZ_RaceMenus");
    AddCanvas(canvas, settings.sortingOrder, settings.referenceResolution);
    menus.canvas = canvas;
    BuildHorn(canvas, menus);
    // After the finish the pause menu is the end menu: its dim lies under the results, its buttons
    // beside them.
    game::TZ_UIOptionsHandler& pauseMenu = BuildPauseMenu(canvas, menus);
    platform::Button& resultsRestart = BuildResults(canvas, menus);
    UiBinding::OnClick(resultsRestart, pauseMenu,
                       [](game::TZ_UIOptionsHandler& menu) { menu.RestartGame(); });
    menus.pauseMenu = pauseMenu;
    // The end menu's options take the results' place while they are open: the results lie above them
    // and would hide their steering and quality choices and take every press, their BACK included.
    ShownWithPanel& besideTheOptions = menus.optionsPlace->AddComponent<ShownWithPanel>();
    besideTheOptions.whileShown = false;
    besideTheOptions.companions.emplace_back(menus.results->content->AddComponent<platform::CanvasGroup>());
    // The end menu offers what follows a finished run: no pause title and nothing to resume.
    if (settings.session) {
        UiBinding::OnEnabled(*pauseMenu.pausedButtons, *settings.session,
                             [](game::TZ_GamePlayHandler& session, GameObject& buttons) {
                                 const bool running = session.Phase() != game::RacePhase::Finished;
                                 for (const char* part : {"Title", "ResumeButton"})
                                     buttons.transform().Find(part)->gameObject().SetActive(running);
                             });
    }

    platform::AssetLibrary& assets = platform::Assets();
    if (!assets.HasTemplate(kCrashScreenTemplate)) {
        assets.RegisterTemplate(
            kCrashScreenTemplate,
            [order = settings.sortingOrder + 1, resolution = settings.referenceResolution](GameObject& root) {
                BuildCrashScreen(root, order, resolution);
            });
    }
    menus.crashScreenTemplate = assets.LoadTemplate(kCrashScreenTemplate);
    if (settings.session) settings.session->crashedUIPrefab = menus.crashScreenTemplate;
    return menus;
}

}  // namespace scenes
