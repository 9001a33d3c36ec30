#include "scenes/RaceHud.h"

#include "platform/audio/AudioListener.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "race/Speedometer.h"
#include "race/TZ_CarCamera.h"
#include "race/TZ_UICountDown.h"
#include "race/TZ_UIDynamicScoreDisplayer.h"
#include "race/TZ_UIGameplayPanel.h"
#include "scenes/CountdownDigits.h"
#include "scenes/UiKit.h"

namespace scenes {
namespace {

constexpr platform::Color kPopupColor{0.8f, 0.3f, 0.05f, 1.0f};

// Positions are canvas units from the canvas centre (the elements' anchors sit there).
platform::GameObject& Element(const std::string& name, platform::Transform& parent, platform::Vec2 position,
                              platform::Vec2 size) {
    platform::GameObject& element = platform::GameObject::Create(name);
    element.transform().SetParent(&parent, false);
    auto& rect = element.AddComponent<platform::RectTransform>();
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return element;
}

platform::Text& Label(const std::string& name, platform::Transform& parent, platform::Vec2 position,
                      int fontSize, platform::Vec2 size = {320.0f, 80.0f}) {
    platform::GameObject& element = Element(name, parent, position, size);
    auto& text = element.AddComponent<platform::Text>();
    text.SetFontSize(fontSize);
    text.SetAlignment(platform::TextAlignment::MiddleCenter);
    text.SetColor(ui::kText);
    text.SetRaycastTarget(false);
    return text;
}

platform::Image& Picture(platform::GameObject& object, platform::Color color) {
    auto& image = object.AddComponent<platform::Image>();
    image.SetColor(color);
    image.SetRaycastTarget(false);
    return image;
}

// A number over the road stands on a plate of its own, so that it reads whatever the road shows.
platform::Text& PlateLabel(const std::string& name, platform::Transform& parent, platform::Vec2 position,
                           platform::Vec2 size, int fontSize) {
    Picture(Element(name + "Plate", parent, position, size), ui::kPlate);
    return Label(name, parent, position, fontSize, size - platform::Vec2{16.0f, 0.0f});
}

// A badge image with its caption and its number as children: the number's nearest image is the badge
// that slides. `edge` is the side of the screen its position counts from (0 left, 0.5 the middle, 1
// right): a badge that slides out past the screen's edge stays clear of it on a screen wider than the
// layout.
platform::Text& Badge(const std::string& name, platform::Transform& parent, float edge,
                      platform::Vec2 position, platform::Color color, const char* caption) {
    platform::GameObject& badge = Element(name + "Badge", parent, position, {340.0f, 90.0f});
    badge.GetComponent<platform::RectTransform>()->SetAnchors({edge, 0.5f}, {edge, 0.5f});
    Picture(badge, color);
    platform::Text& title = Label(name + "Caption", badge.transform(), {-70.0f, 0.0f}, 28, {180.0f, 80.0f});
    title.SetText(caption);
    title.SetAlignment(platform::TextAlignment::MiddleLeft);
    platform::Text& number = Label(name + "Text", badge.transform(), {95.0f, 0.0f}, 40, {130.0f, 80.0f});
    for (platform::Text* label : {&title, &number}) label->SetColor(ui::InkOn(color));
    return number;
}

game::TZ_CarCamera& BuildCamera(const RaceHudSettings& settings) {
    platform::GameObject& object = platform::GameObject::Create("Main Camera");
    object.SetTag("MainCamera");
    auto& camera = object.AddComponent<platform::Camera>();
    camera.fieldOfView = 50.0f;
    camera.farClipPlane = settings.farClipPlane;
    object.AddComponent<platform::AudioListener>();
    return object.AddComponent<game::TZ_CarCamera>();
}

// The dial in the bottom-right corner, the speed's number in its lower half, over the needle's pivot.
game::Speedometer& BuildSpeedometer(platform::Transform& parent, game::TZ_UIGameplayPanel& panel,
                                    const RaceHudSettings& settings) {
    platform::GameObject& dial = Element("Speedometer", parent, {760.0f, -360.0f}, {320.0f, 320.0f});
    Picture(dial, ui::kPlate);
    platform::GameObject& needle = Element("Needle", dial.transform(), {0.0f, 0.0f}, {12.0f, 140.0f});
    needle.GetComponent<platform::RectTransform>()->SetPivot({0.5f, 0.0f});
    Picture(needle, platform::Color{0.95f, 0.15f, 0.1f, 1.0f});
    panel.speed = Label("SpeedText", dial.transform(), {0.0f, -70.0f}, 56, {240.0f, 70.0f});
    Label("SpeedUnit", dial.transform(), {0.0f, -122.0f}, 28, {200.0f, 36.0f}).SetText("KM/H");

    auto& speedometer = dial.AddComponent<game::Speedometer>();
    speedometer.needle = needle.GetComponent<platform::RectTransform>();
    speedometer.playerTag = settings.playerTag;
    speedometer.minRPM = settings.speedometerMinRPM;
    speedometer.maxRPM = settings.speedometerMaxRPM;
    return speedometer;
}

game::TZ_UIGameplayPanel& BuildPanel(platform::GameObject& canvas) {
    auto& panel = canvas.AddComponent<game::TZ_UIGameplayPanel>();
    platform::GameObject& content = Element("Content", canvas.transform(), {}, {});
    content.GetComponent<platform::RectTransform>()->StretchToParent();
    platform::Transform& root = content.transform();

    panel.content = content;
    // The top row: the distance beside the pause button, the score in the middle.
    panel.score = PlateLabel("ScoreText", root, {0.0f, 470.0f}, {380.0f, 96.0f}, 64);
    Picture(Element("DistancePlate", root, {-560.0f, 470.0f}, {260.0f, 80.0f}), ui::kPlate);
    panel.distance = Label("DistanceText", root, {-590.0f, 470.0f}, 40, {180.0f, 80.0f});
    panel.distance->SetAlignment(platform::TextAlignment::MiddleRight);
    Label("DistanceUnit", root, {-470.0f, 470.0f}, 28, {70.0f, 80.0f}).SetText("KM");
    // The three that slide in from the sides stand 210 units in from their edge of the screen.
    panel.combo =
        Badge("Combo", root, 0.0f, {210.0f, 250.0f}, platform::Color{0.95f, 0.6f, 0.1f, 1.0f}, "COMBO");
    panel.highSpeed = Badge("HighSpeed", root, 1.0f, {-210.0f, 250.0f},
                            platform::Color{0.2f, 0.6f, 0.95f, 1.0f}, "HIGH SPEED");
    panel.oppositeDirection = Badge("OppositeDirection", root, 0.0f, {210.0f, 140.0f},
                                    platform::Color{0.75f, 0.12f, 0.12f, 1.0f}, "ONCOMING");
    panel.timeLeft =
        Badge("TimeLeft", root, 0.5f, {0.0f, 370.0f}, platform::Color{0.1f, 0.1f, 0.1f, 0.7f}, "TIME");

    platform::GameObject& gauge = Element("BombGauge", root, {60.0f, 300.0f}, {480.0f, 36.0f});
    // Dark, so that the lighter charge stands out on it over the day sky as over the night.
    gauge.AddComponent<platform::Image>().SetColor(platform::Color{0.12f, 0.12f, 0.14f, 0.95f});
    PlateLabel("BombCaption", gauge.transform(), {-310.0f, 0.0f}, {120.0f, 50.0f}, 30).SetText("BOMB");
    auto& slider = gauge.AddComponent<platform::Slider>();
    ui::ShowAsGauge(slider);
    slider.SetValueWithoutNotify(1.0f);
    panel.bombSlider = slider;
    // Hidden until the spawn: the HUD shows nothing before the player's car exists.
    content.SetActive(false);
    return panel;
}

// The countdown's digits count on a plate in the middle of the screen while the session counts down.
game::TZ_UICountDown& BuildCountDown(platform::Transform& canvas) {
    platform::GameObject& countDown = Element("CountDown", canvas, {0.0f, 60.0f}, {280.0f, 220.0f});
    auto& digits = countDown.AddComponent<CountdownDigits>();
    digits.animator = countDown.AddComponent<platform::Animator>();
    platform::GameObject& plate = Element("Plate", countDown.transform(), {}, {280.0f, 220.0f});
    Picture(plate, ui::kPlate);
    digits.plate = plate;
    digits.label = Label("Digits", plate.transform(), {}, 160, {260.0f, 200.0f});
    return countDown.AddComponent<game::TZ_UICountDown>();
}

game::TZ_UIDynamicScoreDisplayer& BuildScorePopups(platform::Transform& canvas,
                                                   const RaceHudSettings& settings) {
    platform::GameObject& popups = Element("ScorePopups", canvas, {0.0f, 160.0f}, {400.0f, 100.0f});
    platform::Text& popup = Label("ScorePopup", popups.transform(), {0.0f, 0.0f}, 56);
    // An orange as far from black as from white: it reads over the darkest and the brightest road.
    popup.SetColor(kPopupColor);
    auto& displayer = popups.AddComponent<game::TZ_UIDynamicScoreDisplayer>();
    displayer.scoreText = popup;
    displayer.lifeTime = settings.popupLifeTime;
    return displayer;
}

}  // namespace

RaceHud BuildRaceHud(const RaceHudSettings& settings) {
    RaceHud hud;
    hud.camera = &BuildCamera(settings);

    platform::GameObject& canvasObject = platform::GameObject::Create("TZ_GameplayCanvas");
    ui::AddCanvas(canvasObject, settings.canvasSortingOrder, settings.referenceResolution);

    hud.panel = &BuildPanel(canvasObject);
    hud.speedometer = &BuildSpeedometer(*canvasObject.transform().Find("Content"), *hud.panel, settings);
    hud.countDown = &BuildCountDown(canvasObject.transform());
    hud.scorePopups = &BuildScorePopups(canvasObject.transform(), settings);
    return hud;
}

}  // namespace scenes
