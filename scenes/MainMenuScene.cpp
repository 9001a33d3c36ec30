#include "scenes/MainMenuScene.h"

#include "ads/GarageInterController.h"
#include "ads/MainMenuReturnInterController.h"
#include "game/TZ_PlayerCars.h"
#include "garage/ArrowMovement.h"
#include "garage/ArrowMovementRight.h"
#include "garage/CarSlider.h"
#include "garage/TZ_MainMenuHandler.h"
#include "garage/TZ_ModHandler.h"
#include "garage/TZ_ShowroomCamera.h"
#include "garage/TZ_UIInfoDisplayer.h"
#include "garage/TZ_UIMobileDrag.h"
#include "garage/TZ_UIModificationUpgrade.h"
#include "garage/TZ_UIModificationWheel.h"
#include "garage/TZ_UI_Color.h"
#include "garage/TZ_UI_Neon.h"
#include "garage/TZ_UI_SetDecal.h"
#include "garage/TZ_UI_Siren.h"
#include "garage/TZ_UI_Spoiler.h"
#include "garage/TZ_Wheels.h"
#include "garage/TestDriveManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenFade.h"
#include "platform/vehicle/CarModelBuilder.h"
#include "race/TZ_QualitySettingsApplier.h"
#include "race/TZ_UIOptionsManager.h"
#include "rewards/DailyRewardCarousel.h"
#include "rewards/RewardButtonHandler.h"
#include "rewards/RewardedStreak.h"
#include "scenes/AdPlacements.h"
#include "scenes/DailyRewardPopup.h"
#include "scenes/GameIcons.h"
#include "scenes/OptionsPanel.h"
#include "scenes/ProjectSettings.h"
#include "scenes/RaceScene.h"
#include "scenes/ShownUntilOwned.h"
#include "scenes/ShownWithPanel.h"
#include "scenes/StoreAndOffers.h"
#include "scenes/UiBinding.h"
#include "scenes/UiKit.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

namespace scenes {
namespace {

using game::TZ_MainMenuHandler;
using game::TZ_ModHandler;
using platform::Button;
using platform::GameObject;
using platform::Ref;
using platform::Vec2;

// Shop prices in coins; every upgrade step costs the button's own default.
constexpr int kPaintPrice = 3000;
constexpr int kNeonPrice = 4000;
constexpr int kDecalPrice = 2000;
constexpr int kSirenPrice = 6000;
constexpr int kSpoilerPrice = 5000;
// Above every menu, below the return-from-background cover.
constexpr int kScreenFadeSortingOrder = 4000;
// Above the menus and their popups.
constexpr int kLoadingSortingOrder = 30;

// The position in this list gives a paint its tile slot and its object name. With five tiles to a
// row, the sixth colour starts the second row.
constexpr std::array<platform::Color, 6> kPaints = {{{0.85f, 0.05f, 0.05f, 1.0f},
                                                     {0.05f, 0.35f, 0.85f, 1.0f},
                                                     {0.1f, 0.75f, 0.15f, 1.0f},
                                                     {0.95f, 0.65f, 0.1f, 1.0f},
                                                     {0.1f, 0.1f, 0.1f, 1.0f},
                                                     {0.95f, 0.95f, 0.95f, 1.0f}}};

void BuildShowroom(MainMenuParts& parts, GameObject& spawn) {
    GameObject& sun = GameObject::Create("Sun");
    sun.transform().SetEulerAngles({50.0f, 30.0f, 0.0f});
    platform::Light& light = sun.AddComponent<platform::Light>();
    light.type = platform::LightType::Directional;
    light.SetIntensity(1.0f);

    // The cars stand on the showroom floor, engines off.
    platform::RoadSpec floor;
    floor.name = "Showroom Floor";
    floor.layer = layers::kAsphalt;
    floor.tileCount = 1;
    floor.tileLength = 30.0f;
    floor.width = 30.0f;
    floor.startZ = -15.0f;
    floor.surface = {0.34f, 0.35f, 0.38f, 1.0f};
    platform::CarModelBuilder::BuildRoad(floor);

    GameObject& cameraObject = GameObject::Create("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.transform().SetPosition({0.0f, 2.0f, -8.0f});
    cameraObject.AddComponent<platform::Camera>();
    cameraObject.AddComponent<platform::AudioListener>();
    game::TZ_ShowroomCamera& camera = cameraObject.AddComponent<game::TZ_ShowroomCamera>();
    camera.target = spawn.transform();
    camera.orbitY = 15.0f;
    cameraObject.AddComponent<game::TZ_QualitySettingsApplier>();
    parts.camera = camera;
}

// Shows `panel` through the showroom's panel switch.
void OpenOn(Button& button, TZ_MainMenuHandler& handler, GameObject& panel) {
    // The click handler outlives this call, so it captures its own Ref by value instead of the
    // reference parameter.
    const Ref<GameObject> target = panel;
    UiBinding::OnClick(button, handler, [target](TZ_MainMenuHandler& menu) { menu.EnableMenu(target); });
}

// Every menu's way back sits in the bottom-left corner.
Button& Back(GameObject& parent, TZ_MainMenuHandler& handler, GameObject& to) {
    Button& back = ui::MakeButton(parent, "BackButton", "BACK", {-780.0f, -460.0f}, {240.0f, 90.0f});
    OpenOn(back, handler, to);
    return back;
}

// Creates a full-size panel that starts hidden. Builders can still fill it while it is inactive;
// it shows once something activates it, for most panels the handler's EnableMenu.
GameObject& Menu(GameObject& canvas, const char* name) {
    GameObject& menu = ui::Element(canvas, name, {}, {});
    menu.GetComponent<platform::RectTransform>()->StretchToParent();
    menu.SetActive(false);
    return menu;
}

// An arrow that steps through the catalogue and pulses to draw the eye; the slider follows after the
// showroom has changed the car.
Button& Arrow(GameObject& parent, const char* name, const char* caption, float x, TZ_MainMenuHandler& handler,
              game::CarSlider& slider, game::GarageInterController& ads, bool next) {
    Button& arrow = ui::MakeButton(parent, name, caption, {x, 0.0f}, {140.0f, 200.0f});
    // Bound ahead of the handler and the slider, so the ad controller is told of the click before
    // the car changes.
    UiBinding::OnClick(arrow, ads, [](game::GarageInterController& garageAds) { garageAds.ArrowClicked(); });
    if (next) {
        UiBinding::OnClick(arrow, handler, [](TZ_MainMenuHandler& menu) { menu.PositiveCarIndex(); });
        UiBinding::OnClick(arrow, slider, [](game::CarSlider& s) { s.OnNextCarClicked(); });
    } else {
        UiBinding::OnClick(arrow, handler, [](TZ_MainMenuHandler& menu) { menu.NegativeCarIndex(); });
        UiBinding::OnClick(arrow, slider, [](game::CarSlider& s) { s.OnPreviousCarClicked(); });
    }
    arrow.gameObject().AddComponent<game::ArrowMovement>();
    return arrow;
}

void BuildCarSelection(MainMenuParts& parts, TZ_MainMenuHandler& handler, GameObject& menu, GameObject& modes,
                       game::TestDriveManager& testDrives) {
    const game::TZ_PlayerCars* catalogue = game::TZ_PlayerCars::Instance();
    const auto cars = catalogue != nullptr ? static_cast<float>(catalogue->cars.size()) : 1.0f;

    handler.vehicleNameText = ui::PlateLabel(menu, "VehicleName", "", {0.0f, 370.0f}, {760.0f, 100.0f}, 60);

    platform::Slider& position =
        ui::MakeSlider(menu, "CarIndexSlider", "", {0.0f, -330.0f}, 0.0f, cars - 1.0f, {500.0f, 24.0f});
    position.SetWholeNumbers(true);
    ui::ShowAsGauge(position);
    game::CarSlider& slider = menu.AddComponent<game::CarSlider>();
    slider.carIndexSlider = position;
    slider.mainMenuHandler = handler;

    parts.previousCarButton =
        Arrow(menu, "PreviousCar", "<", -800.0f, handler, slider, *parts.garageInterstitial, false);
    // The next arrow's slide puts it at fixed x values (at rest game::ArrowMovementRight::kRestX): laid
    // out that far to the left of its place, it rests where it belongs.
    parts.nextCarButton = Arrow(menu, "NextCar", ">", 800.0f - game::ArrowMovementRight::kRestX, handler,
                                slider, *parts.garageInterstitial, true);
    parts.nextCarButton->gameObject().AddComponent<game::ArrowMovementRight>();

    Button& buy = ui::MakeButton(menu, "BuyCar", "", {0.0f, -440.0f}, {420.0f, 100.0f}, ui::kAccent);
    UiBinding::OnClick(buy, handler, [](TZ_MainMenuHandler& menuHandler) { menuHandler.BuyCar(); });
    handler.buyCarButton = buy.gameObject();
    parts.buyCarButton = buy;
    Button& buyRealMoney =
        ui::MakeButton(menu, "BuyRealMoneyCar", "BUY IN STORE", {480.0f, -440.0f}, {380.0f, 100.0f});
    handler.buyRealMoneyCarButton = buyRealMoney.gameObject();
    parts.buyInStoreButton = buyRealMoney;

    // Play: choose this car and go on to the modes; its label shows a test drive's time left.
    Button& play = ui::MakeButton(menu, "Play", "PLAY", {0.0f, -440.0f}, {420.0f, 100.0f}, ui::kAccent);
    UiBinding::OnClick(play, handler, [](TZ_MainMenuHandler& menuHandler) { menuHandler.SelectCar(); });
    OpenOn(play, handler, modes);
    handler.selectCarButton = play.gameObject();
    testDrives.playButtonText = *play.GetComponentInChildren<platform::Text>(true);
    parts.playButton = play;

    Button& customize = ui::MakeButton(menu, "Customize", "CUSTOMIZE", {480.0f, -440.0f}, {380.0f, 100.0f});
    handler.customizeCarButton = customize.gameObject();
    parts.customizeButton = customize;
}

void BuildModes(MainMenuParts& parts, TZ_MainMenuHandler& handler, GameObject& modes, GameObject& scenesMenu,
                GameObject& carSelection) {
    ui::PlateLabel(modes, "Title", "SELECT MODE", {0.0f, 370.0f}, {760.0f, 100.0f}, 60);
    constexpr std::array<const char*, 4> kModes = {"ONE WAY", "TWO WAY", "TIME ATTACK", "BOMB"};
    std::array<Ref<platform::Text>*, 4> scores = {&handler.bestScoreOneWay, &handler.bestScoreTwoWay,
                                                  &handler.bestScoreTimeLeft, &handler.bestScoreBomb};
    for (int mode = 0; mode < 4; ++mode) {
        const float x = -660.0f + 440.0f * static_cast<float>(mode);
        Button& button = ui::MakeButton(modes, std::string("Mode") + std::to_string(mode), kModes[mode],
                                        {x, 90.0f}, {400.0f, 200.0f});
        UiBinding::OnClick(button, handler, [mode](TZ_MainMenuHandler& menu) { menu.SelectMode(mode); });
        OpenOn(button, handler, scenesMenu);
        *scores[static_cast<std::size_t>(mode)] = ui::PlateLabel(
            modes, std::string("BestScore") + std::to_string(mode), "", {x, -95.0f}, {400.0f, 120.0f}, 34);
        parts.modeButtons.push_back(button);
    }
    Back(modes, handler, carSelection);
}

void BuildSceneChoice(MainMenuParts& parts, TZ_MainMenuHandler& handler, GameObject& scenesMenu,
                      GameObject& modes) {
    ui::PlateLabel(scenesMenu, "Title", "SELECT ROAD", {0.0f, 370.0f}, {760.0f, 100.0f}, 60);
    const std::array<std::pair<const char*, const char*>, 2> kRoads = {
        {{kDayRaceScene, "HIGHWAY BY DAY"}, {kNightRaceScene, "HIGHWAY BY NIGHT"}}};
    float x = -300.0f;
    for (const auto& [scene, caption] : kRoads) {
        Button& button = ui::MakeButton(scenesMenu, scene, caption, {x, 0.0f}, {520.0f, 260.0f});
        const std::string name = scene;
        UiBinding::OnClick(button, handler, [name](TZ_MainMenuHandler& menu) {
            menu.SelectScene(name);
            menu.StartRace();
        });
        parts.sceneButtons.push_back(button);
        x += 600.0f;
    }
    Back(scenesMenu, handler, modes);
}

// The customisation screen leaves the middle of the screen to the car being dressed: the category
// list stands on the left, the open category's panel on the right.
constexpr Vec2 kCategoryListPosition{-720.0f, 30.0f};
constexpr Vec2 kCategoryListSize{400.0f, 760.0f};
constexpr Vec2 kCategoryPanelPosition{625.0f, 10.0f};
constexpr Vec2 kCategoryPanelSize{630.0f, 820.0f};
constexpr platform::Color kCategoryButton{0.84f, 0.87f, 0.92f, 1.0f};
// Shop tiles, three to a row, in the category panel.
constexpr Vec2 kTile{170.0f, 150.0f};
constexpr float kPriceStripHeight = 56.0f;

// `top`: the centre line of the first row.
Vec2 TileAt(int slot, float top = 250.0f) {
    return {-190.0f + 190.0f * static_cast<float>(slot % 3), top - 180.0f * static_cast<float>(slot / 3)};
}

// A tile's caption sits above its price strip.
void CaptionAbovePrice(Button& tile) {
    platform::RectTransform& caption =
        *tile.transform().Find("Text")->gameObject().GetComponent<platform::RectTransform>();
    caption.SetAnchoredPosition({0.0f, kPriceStripHeight * 0.5f});
    caption.SetSizeDelta({kTile.x - 12.0f, kTile.y - kPriceStripHeight - 8.0f});
}

// A shop tile: a press anywhere on it applies an owned item and buys any other; while the item is not
// owned its price strip lies over the tile's lower part.
template <typename Item>
Item& ShopTile(GameObject& panel, std::string name, std::string caption, Vec2 position, int price,
               platform::Color color = ui::kButton) {
    Button& tile = ui::MakeButton(panel, std::move(name), std::move(caption), position, kTile, color);
    CaptionAbovePrice(tile);
    Item& item = tile.gameObject().template AddComponent<Item>();
    item.price = price;
    Button& buy = ui::MakeButton(tile.gameObject(), "Buy", "", {0.0f, (kPriceStripHeight - kTile.y) * 0.5f},
                                 {kTile.x, kPriceStripHeight}, ui::kAccent);
    item.buyButton = buy.gameObject();
    item.priceText = *buy.GetComponentInChildren<platform::Text>(true);
    for (Button* press : {&tile, &buy})
        UiBinding::OnClick(*press, item, [](Item& pressed) { pressed.OnClick(); });
    return item;
}

void BuildPaints(GameObject& panel) {
    for (std::size_t index = 0; index < kPaints.size(); ++index) {
        auto& paint =
            ShopTile<game::TZ_UI_Color>(panel, "Paint" + std::to_string(index), "",
                                        TileAt(static_cast<int>(index)), kPaintPrice, kPaints[index]);
        paint.color = kPaints[index];
    }
}

// Items by index from -1 (none), captioned in index order.
template <typename Item, std::size_t N>
void BuildIndexedItems(GameObject& panel, const char* name, const std::array<const char*, N>& captions,
                       int price) {
    for (int index = -1; index + 1 < static_cast<int>(N); ++index) {
        auto& item = ShopTile<Item>(panel, name + std::to_string(index),
                                    captions[static_cast<std::size_t>(index + 1)], TileAt(index + 1), price);
        item.index = index;
    }
}

void BuildDecals(GameObject& panel, TZ_ModHandler& screen) {
    constexpr std::array<const char*, 3> kSlots = {"HOOD", "LEFT", "RIGHT"};
    for (int slot = 0; slot < 3; ++slot) {
        Button& choose =
            ui::MakeButton(panel, std::string("DecalSlot") + kSlots[slot], kSlots[slot],
                           {-190.0f + 190.0f * static_cast<float>(slot), 340.0f}, {170.0f, 70.0f});
        UiBinding::OnClick(choose, screen,
                           [slot](TZ_ModHandler& customisation) { customisation.SetDecalIndex(slot); });
    }
    constexpr std::array<const char*, 4> kDecals = {"STRIPES", "FLAMES", "NUMBER", "CHECKER"};
    for (int index = 0; index < 4; ++index) {
        auto& decal = ShopTile<game::TZ_UI_SetDecal>(panel, "Decal" + std::to_string(index),
                                                     kDecals[static_cast<std::size_t>(index)],
                                                     TileAt(index, 190.0f), kDecalPrice);
        decal.index = index;
    }
}

// What a priced button hides once its item needs no price any more: the price label's nearest image.
enum class PriceGoes {
    WithBadge,   // the badge it stands on: the item stays on offer, without a price (a wheel to fit)
    WithButton,  // the whole button: nothing is left to buy (an upgrade at its last step)
};

// A press that leaves the customisation screen as its back button does: no category open, the screen
// hidden.
void LeavesCustomisation(Button& button, TZ_ModHandler& screen, GameObject& panel) {
    const Ref<GameObject> target = panel;
    UiBinding::OnClick(button, screen, [target](TZ_ModHandler& modHandler) {
        modHandler.ChooseClass(nullptr);
        if (target) target->SetActive(false);
    });
}

// A button whose price sits on a badge at its foot.
Button& PricedButton(GameObject& parent, std::string name, std::string caption, Vec2 position, Vec2 size,
                     PriceGoes goes) {
    GameObject& object = ui::Element(parent, std::move(name), position, size);
    object.AddComponent<platform::Image>().SetColor(ui::kButton);
    Button& button = object.AddComponent<Button>();
    const float badge = std::min(kPriceStripHeight, size.y * 0.45f);
    const Vec2 badgePosition{0.0f, (badge - size.y) * 0.5f};
    GameObject& strip = ui::Element(object, "PriceBadge", badgePosition, {size.x, badge});
    strip.AddComponent<platform::Image>().SetColor(ui::kAccent);
    const bool onBadge = goes == PriceGoes::WithBadge;
    ui::Label(onBadge ? strip : object, "Price", "", onBadge ? Vec2{} : badgePosition,
              {size.x - 12.0f, badge - 6.0f}, 28)
        .SetColor(ui::InkOn(ui::kAccent));
    ui::Label(object, "Caption", std::move(caption), {0.0f, badge * 0.5f},
              {size.x - 12.0f, size.y - badge - 8.0f}, 30);
    return button;
}

// "Wheel_Street" shows as "STREET".
std::string WheelCaption(std::string model) {
    constexpr std::string_view kPrefix = "Wheel_";
    if (model.starts_with(kPrefix)) model.erase(0, kPrefix.size());
    std::transform(model.begin(), model.end(), model.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return model;
}

void BuildWheels(GameObject& panel) {
    const game::TZ_Wheels* catalogue = game::TZ_Wheels::Instance();
    const std::size_t count = catalogue != nullptr ? catalogue->wheels.size() : 0;
    for (std::size_t index = 0; index < count; ++index) {
        const std::string model =
            catalogue->wheels[index].wheel ? catalogue->wheels[index].wheel->name() : "";
        Button& tile = PricedButton(panel, "Wheel" + std::to_string(index), WheelCaption(model),
                                    TileAt(static_cast<int>(index)), kTile, PriceGoes::WithBadge);
        auto& wheel = tile.gameObject().AddComponent<game::TZ_UIModificationWheel>();
        wheel.wheelIndex = static_cast<int>(index);
        UiBinding::OnClick(tile, wheel, [](game::TZ_UIModificationWheel& item) { item.OnClick(); });
    }
}

// One line per upgrade: its name, level, bar and the button that buys the next step.
void BuildUpgrades(GameObject& panel, TZ_ModHandler& screen) {
    using Class = game::TZ_UIModificationUpgrade::UpgradeClass;
    struct Row {
        const char* name;
        Class upgradeClass;
        Ref<platform::Text>* level;
        Ref<platform::Slider>* bar;
    };
    const std::array<Row, 5> rows = {
        {{"ENGINE", Class::Engine, &screen.engineUpgradeLevel, &screen.engine},
         {"HANDLING", Class::Handling, &screen.handlingUpgradeLevel, &screen.handling},
         {"BRAKE", Class::Brake, &screen.brakeUpgradeLevel, &screen.brake},
         {"NITRO", Class::NOS, &screen.nosUpgradeLevel, nullptr},
         {"SPEED", Class::Speed, &screen.speedUpgradeLevel, &screen.speed}}};
    float y = 300.0f;
    for (const Row& row : rows) {
        GameObject& line = ui::Element(panel, std::string("Upgrade") + row.name, {0.0f, y}, {600.0f, 120.0f});
        ui::Label(line, "Caption", row.name, {-200.0f, 0.0f}, {180.0f, 60.0f}, 32,
                  platform::TextAlignment::MiddleLeft);
        *row.level = ui::Label(line, "Level", "0", {-75.0f, 0.0f}, {70.0f, 60.0f}, 34);
        if (row.bar != nullptr) {
            platform::Slider& bar =
                ui::MakeSlider(line, "Bar", "", {25.0f, 0.0f}, 0.0f, 1.0f, {110.0f, 24.0f});
            ui::ShowAsGauge(bar);
            *row.bar = bar;
        }
        // A step that the car on display has taken to the end takes its button away. The button's
        // component sits on the line, so that it goes on looking at each car shown and brings the
        // button back for one that can take the step.
        Button& buy = PricedButton(line, "BuyUpgrade", "UPGRADE", {195.0f, 0.0f}, {200.0f, 120.0f},
                                   PriceGoes::WithButton);
        auto& upgrade = line.AddComponent<game::TZ_UIModificationUpgrade>();
        upgrade.upgradeClass = row.upgradeClass;
        upgrade.priceLabel = *buy.transform().Find("Price")->gameObject().GetComponent<platform::Text>();
        UiBinding::OnClick(buy, upgrade, [](game::TZ_UIModificationUpgrade& item) { item.OnClick(); });
        y -= 140.0f;
    }
}

// The picture on a category's button; null for a category without one.
const char* CategoryIcon(std::string_view category) {
    constexpr std::array<std::pair<std::string_view, const char*>, 7> kIcons = {{
        {"PAINT", icons::kPaint},
        {"WHEELS", icons::kWheels},
        {"UPGRADES", icons::kPerformance},
        {"DECALS", icons::kDecal},
        {"NEON", icons::kNeon},
        {"SPOILER", icons::kSpoiler},
        {"SIREN", icons::kSiren},
    }};
    for (const auto& [name, icon] : kIcons) {
        if (name == category) return icon;
    }
    return nullptr;
}

// One category: its button in the category list opens its panel.
GameObject& Category(GameObject& layout, GameObject& screenRoot, TZ_ModHandler& screen, const char* name,
                     int row, Ref<GameObject>& panelField, Ref<Button>& buttonField,
                     Ref<Button>& partsButton) {
    GameObject& panel =
        ui::Panel(screenRoot, std::string(name) + "Class", kCategoryPanelPosition, kCategoryPanelSize);
    panel.SetActive(false);
    Button& button = ui::MakeButton(layout, name, name, {0.0f, 300.0f - 100.0f * static_cast<float>(row)},
                                    {340.0f, 84.0f}, kCategoryButton);
    if (const char* icon = CategoryIcon(name)) ui::AddButtonIcon(button, icon);
    const Ref<GameObject> target = panel;
    const Ref<Button> self = button;
    UiBinding::OnClick(button, screen, [target, self](TZ_ModHandler& customisation) {
        customisation.ChooseClass(target);
        customisation.CheckButtonColors(self);
    });
    panelField = panel;
    buttonField = button;
    partsButton = button;
    return panel;
}

void BuildCustomisation(MainMenuParts& parts, TZ_MainMenuHandler& handler, GameObject& canvas,
                        GameObject& carSelection) {
    // The screen's controller stays active (the showroom resets it at every car change); its panel is
    // opened by the customise button and closed by its back button.
    GameObject& host = ui::Element(canvas, "TZ_ModHandler", {}, {});
    host.GetComponent<platform::RectTransform>()->StretchToParent();
    TZ_ModHandler& screen = host.AddComponent<TZ_ModHandler>();
    // The category buttons are light, so that their dark captions read on it and on the chosen one's green.
    screen.orgButtonColor = kCategoryButton;
    GameObject& root = Menu(host, "ModCarPanel");
    GameObject& layout = ui::Panel(root, "MainCustomLayout", kCategoryListPosition, kCategoryListSize);
    screen.mainCustomLayout = layout;
    CustomisationParts& customisation = parts.customisation;
    customisation.screen = screen;

    BuildPaints(Category(layout, root, screen, "PAINT", 0, screen.colorClass, screen.bodyPaintButton,
                         customisation.paintsButton));
    BuildWheels(Category(layout, root, screen, "WHEELS", 1, screen.wheelClass, screen.rimButton,
                         customisation.wheelsButton));
    BuildUpgrades(Category(layout, root, screen, "UPGRADES", 2, screen.upgradesClass, screen.upgradeButton,
                           customisation.upgradesButton),
                  screen);
    BuildDecals(Category(layout, root, screen, "DECALS", 3, screen.decalsClass, screen.decalsButton,
                         customisation.decalsButton),
                screen);
    // In the index order of the car's parts (-1 takes the part off).
    BuildIndexedItems<game::TZ_UI_Neon>(
        Category(layout, root, screen, "NEON", 4, screen.neonsClass, screen.neonsButton,
                 customisation.neonsButton),
        "Neon", std::array{"NONE", "RED", "GREEN", "BLUE", "YELLOW", "ORANGE", "WHITE"}, kNeonPrice);
    BuildIndexedItems<game::TZ_UI_Spoiler>(Category(layout, root, screen, "SPOILER", 5, screen.spoilerClass,
                                                    screen.spoilersButton, customisation.spoilersButton),
                                           "Spoiler", std::array{"NONE", "LIP", "DUCK", "WING"},
                                           kSpoilerPrice);
    BuildIndexedItems<game::TZ_UI_Siren>(Category(layout, root, screen, "SIREN", 6, screen.sirenClass,
                                                  screen.sirensButton, customisation.sirensButton),
                                         "Siren", std::array{"NONE", "POLICE", "AMBER"}, kSirenPrice);

    Button& back = Back(root, handler, carSelection);
    LeavesCustomisation(back, screen, root);
    customisation.backButton = back;
    handler.modCarPanel = root;
    OpenOn(*parts.customizeButton, handler, root);
}

void BuildPopup(MainMenuParts& parts, GameObject& canvas) {
    GameObject& root = ui::Layer(canvas, "InfoPopup");
    root.AddComponent<platform::Canvas>().SetSortingOrder(ui::kPopupSortingOrder);
    game::TZ_UIInfoDisplayer& popup = root.AddComponent<game::TZ_UIInfoDisplayer>();

    // The coin shop: a modal over the menus (the store fills it with its packs).
    GameObject& shop = ui::Modal(root, "Shop", {0.0f, -60.0f}, {1160.0f, 560.0f});
    ui::Label(shop, "Title", "COIN SHOP", {0.0f, 150.0f}, {800.0f, 80.0f}, 52);
    Button& closeShop = ui::MakeButton(shop, "CloseShop", "CLOSE", {0.0f, -270.0f}, {280.0f, 80.0f});
    UiBinding::OnClick(closeShop, popup, [](game::TZ_UIInfoDisplayer& info) {
        if (info.Shop) info.Shop->SetActive(false);
    });
    shop.SetActive(false);
    popup.Shop = shop;

    // The messages stand over the car, clear of every menu's buttons (and above the shop's panel).
    auto message = [&](const char* name, Ref<GameObject>& panel, Ref<platform::Text>& text,
                       float width) -> GameObject& {
        GameObject& box = ui::Panel(root, name, {0.0f, 325.0f}, {width, 150.0f});
        text = ui::Label(box, "Description", "", {-40.0f, 0.0f}, {width - 120.0f, 130.0f}, 38);
        box.SetActive(false);
        panel = box;
        return box;
    };
    GameObject& notEnough =
        message("NotEnoughMoney", popup.notEnoughMoney, popup.notEnoughMoneyDescText, 1000.0f);
    UiBinding::OnClick(ui::MakeButton(notEnough, "Close", "X", {450.0f, 0.0f}, {80.0f, 80.0f}), popup,
                       [](game::TZ_UIInfoDisplayer& info) { info.CloseInfo(); });
    for (auto [name, panel, text] : {std::tuple{"Reward", &popup.reward, &popup.rewardDescText},
                                     std::tuple{"Info", &popup.info, &popup.infoDescText}}) {
        GameObject& box = message(name, *panel, *text, 600.0f);
        box.GetComponent<platform::RectTransform>()->SetAnchoredPosition({0.0f, 200.0f});
        (*text)->GetComponent<platform::RectTransform>()->SetAnchoredPosition({});
        (*text)->GetComponent<platform::RectTransform>()->SetSizeDelta({560.0f, 130.0f});
    }
    parts.popup = popup;
}

// The rewarded entries of the showroom, under the canvas where the rewards' dispatch finds them: the
// reward streak ("StreakButton", placement "Main_Menu") with its five markers, the scene-bound test drive
// ("Test Drive", placement "Test_Drive"), the typed test drive ("TestDriveNew") and the tuning bonus
// ("WatchAd") that unlocks the car on display. They show with the car selection only; the two test
// drives, which lend the car on display, only while it is for sale (with its buy button `buyCar`), and
// the tuning bonus until the car is the player's for good.
void BuildRewardedButtons(GameObject& canvas, GameObject& carSelection, GameObject& buyCar,
                          TZ_MainMenuHandler& showroom, game::TestDriveManager& testDrives) {
    ShownWithPanel& withSelection = carSelection.AddComponent<ShownWithPanel>();
    ShownWithPanel& forSale = buyCar.AddComponent<ShownWithPanel>();
    ShownUntilOwned& untilOwned = carSelection.AddComponent<ShownUntilOwned>();
    untilOwned.showroom = showroom;
    untilOwned.testDrives = testDrives;
    auto button = [&](const char* name, const char* caption, Vec2 position,
                      ShownWithPanel& shownWith) -> Button& {
        Button& made = ui::MakeButton(canvas, name, caption, position, {360.0f, 80.0f}, ui::kAccent);
        platform::CanvasGroup& group = made.gameObject().AddComponent<platform::CanvasGroup>();
        group.SetAlpha(0.0f);
        group.SetInteractable(false);
        group.SetBlocksRaycasts(false);
        shownWith.companions.emplace_back(group);
        return made;
    };
    auto& streak = canvas.AddComponent<game::RewardedStreak>();
    Button& streakButton = button("StreakButton", "+2500 (AD)", {700.0f, -260.0f}, withSelection);
    UiBinding::OnClick(streakButton, streak,
                       [](game::RewardedStreak& videos) { videos.ShowRewardedStreakAd(); });
    // The markers of the streak's progress stand under its button.
    GameObject& markers =
        ui::Element(streakButton.gameObject(), "StreakMarkers", {0.0f, -62.0f}, {360.0f, 24.0f});
    for (int marker = 0; marker < 5; ++marker) {
        GameObject& mark = ui::Element(markers, "StreakMarker" + std::to_string(marker),
                                       {-140.0f + 70.0f * static_cast<float>(marker), 0.0f}, {56.0f, 16.0f});
        mark.AddComponent<platform::Image>().SetColor(ui::kAccent);
        streak.objectsToActivate.emplace_back(mark);
    }
    UiBinding::OnClick(button("Test Drive", "TEST DRIVE (AD)", {-700.0f, -160.0f}, forSale), streak,
                       [](game::RewardedStreak& videos) { videos.ShowRewardedTestDriveAd(); });

    auto& rewards = canvas.AddComponent<game::RewardButtonHandler>();
    UiBinding::OnClick(button("TestDriveNew", "FREE TEST DRIVE", {-700.0f, -260.0f}, forSale), rewards,
                       [](game::RewardButtonHandler& handler) { handler.OnWatchAdForTestDrive(); });
    UiBinding::OnClick(button("WatchAd", "UNLOCK (AD)", {700.0f, -160.0f}, untilOwned), rewards,
                       [](game::RewardButtonHandler& handler) { handler.OnWatchAdForTuningBonus(); });
}

// Along the top of every menu: options, privacy (its own canvas), credits and quit on the left; the
// store and the coin balance on the right.
void BuildTopBar(MainMenuParts& parts, TZ_MainMenuHandler& handler, GameObject& canvas, GameObject& options,
                 GameObject& credits) {
    handler.currency = ui::PlateLabel(canvas, "Currency", "0", {800.0f, ui::kTopBarY},
                                      {280.0f, ui::kTopBarHeight}, 44, platform::TextAlignment::MiddleRight);
    ui::Icon(canvas, "CurrencyIcon", icons::kCoin, {690.0f, ui::kTopBarY}, {48.0f, 48.0f});
    Button& optionsButton = ui::MakeButton(canvas, "OptionsButton", "OPTIONS", {-820.0f, ui::kTopBarY},
                                           {230.0f, ui::kTopBarHeight});
    OpenOn(optionsButton, handler, options);
    parts.optionsButton = optionsButton;
    Button& creditsButton = ui::MakeButton(canvas, "CreditsButton", "CREDITS", {-320.0f, ui::kTopBarY},
                                           {230.0f, ui::kTopBarHeight});
    OpenOn(creditsButton, handler, credits);
    // The options and the credits take the place of the customisation screen, which the menus' switch
    // leaves open: it would lie over them and take their presses.
    for (Button* opens : {&optionsButton, &creditsButton})
        LeavesCustomisation(*opens, *parts.customisation.screen, *handler.modCarPanel);
    UiBinding::OnClick(
        ui::MakeButton(canvas, "QuitButton", "QUIT", {-70.0f, ui::kTopBarY}, {230.0f, ui::kTopBarHeight}),
        handler, [](TZ_MainMenuHandler& menu) { menu.QuitGame(); });
}

// The garage's and the main menu's staged interstitials: around their ads the menu's canvas fades out,
// the screen fades to black and the camera swings round the car.
void BuildStagedInterstitials(MainMenuParts& parts, GameObject& canvas) {
    // One group on the menu's canvas object fades the panels and buttons below it together.
    platform::CanvasGroup& menu = canvas.AddComponent<platform::CanvasGroup>();
    // The fade is a root object with its own canvas, not a child of the menu. Otherwise the menu's
    // canvas group would fade the black cover along with the menu.
    GameObject& fadeRoot = GameObject::Create("ScreenFade");
    ui::AddCanvas(fadeRoot, kScreenFadeSortingOrder);
    fadeRoot.AddComponent<platform::CanvasGroup>();
    ui::Backdrop(fadeRoot, "Black", platform::Color::Black());
    platform::ScreenFade& fade = fadeRoot.AddComponent<platform::ScreenFade>();

    GameObject& host = GameObject::Create("StagedInterstitials");
    game::GarageInterController& garage = host.AddComponent<game::GarageInterController>();
    garage.garageUI = menu;
    game::MainMenuReturnInterController& returning = host.AddComponent<game::MainMenuReturnInterController>();
    returning.menuUI = menu;
    // Both flows take the same fade and camera. The casts give the two pointers one common type,
    // which the braced list needs in order to be looped over.
    for (game::SafeInterstitialFlow* flow : {static_cast<game::SafeInterstitialFlow*>(&garage),
                                             static_cast<game::SafeInterstitialFlow*>(&returning)}) {
        flow->screenFade = fade;
        flow->showroomCamera = *parts.camera;
    }
    // Stored for later steps: BuildCarSelection dereferences the garage controller when it binds
    // the arrows.
    parts.garageInterstitial = garage;
    parts.returnInterstitial = returning;
    parts.screenFade = fade;
}

}  // namespace

MainMenuParts BuildMainMenuScene() {
    MainMenuParts parts;
    GameObject& spawn = GameObject::Create("Car Spawn");
    spawn.transform().SetPosition({0.0f, 0.6f, 0.0f});
    BuildShowroom(parts, spawn);

    GameObject& handlerObject = GameObject::Create("TZ_MainMenu Handler");
    TZ_MainMenuHandler& handler = handlerObject.AddComponent<TZ_MainMenuHandler>();
    handler.carSpawnLocation = spawn.transform();
    handler.defaultRaceScene = kDayRaceScene;
    game::TestDriveManager& testDrives = handlerObject.AddComponent<game::TestDriveManager>();
    parts.handler = handler;
    parts.testDrives = testDrives;

    GameObject& canvas = GameObject::Create("TZ_MainMenuCanvas");
    ui::AddCanvas(canvas, 0);
    parts.canvas = canvas;
    // Drags on the free screen turn the camera: the area lies below every other element.
    GameObject& drag = ui::Backdrop(canvas, "DragArea", platform::Color::Clear());
    drag.AddComponent<game::TZ_UIMobileDrag>();
    BuildStagedInterstitials(parts, canvas);

    GameObject& carSelection = Menu(canvas, "CarSelection");
    GameObject& modes = Menu(canvas, "Mod Selection");
    GameObject& sceneChoice = Menu(canvas, "SceneSelection");
    GameObject& options = Menu(canvas, "OptionsMenu");
    GameObject& credits = Menu(canvas, "Credits");
    GameObject& loading = Menu(canvas, "LoadingScreen");
    handler.carSelectionMenu = carSelection;
    handler.modsSelectionMenu = modes;
    handler.sceneSelectionMenu = sceneChoice;
    handler.optionsMenu = options;
    handler.creditsMenu = credits;
    handler.loadingScreen = loading;

    BuildCarSelection(parts, handler, carSelection, modes, testDrives);
    BuildModes(parts, handler, modes, sceneChoice, carSelection);
    BuildSceneChoice(parts, handler, sceneChoice, modes);
    // Below the customisation screen, which lies over them while it is open and takes its presses.
    BuildRewardedButtons(canvas, carSelection, parts.buyCarButton->gameObject(), handler, testDrives);
    BuildCustomisation(parts, handler, canvas, carSelection);

    parts.options = BuildOptionsPanel(options);
    parts.optionsBackButton = Back(options, handler, carSelection);

    ui::Panel(credits, "Panel", {0.0f, 0.0f}, {1200.0f, 460.0f});
    ui::Label(credits, "Text", "HIGHWAY RACER\n\nA game of our own.", {0.0f, 0.0f}, {1100.0f, 400.0f}, 44);
    Back(credits, handler, carSelection);

    // The loading screen covers every menu and popup while the race loads.
    loading.AddComponent<platform::Canvas>().SetSortingOrder(kLoadingSortingOrder);
    ui::Backdrop(loading, "Backdrop", {0.05f, 0.06f, 0.09f, 1.0f});
    ui::Label(loading, "Text", "LOADING", {0.0f, 80.0f}, {800.0f, 100.0f}, 64);
    platform::Slider& bar = ui::MakeSlider(loading, "LoadingBar", "", {0.0f, -60.0f}, 0.0f, 1.0f);
    ui::ShowAsGauge(bar);
    handler.loadingBar = bar;
    AddLoadingSpinner(loading, {0.0f, -220.0f});

    BuildNitroOffer(canvas, *parts.playButton, modes);
    BuildTopBar(parts, handler, canvas, options, credits);
    BuildPopup(parts, canvas);
    GameObject& shop = *parts.popup->Shop;
    BuildStore(canvas, shop, *parts.buyInStoreButton);
    BuildCarOffer(canvas, carSelection, shop);
    parts.dailyReward = BuildDailyRewardPopup(canvas, DailyRewardLadder());
    return parts;
}

}  // namespace scenes
